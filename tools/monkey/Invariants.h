#pragma once
// What must hold after every frame, whatever the fingers did: no number in
// the trace is NaN or infinite, no error is logged, and whenever the level
// is at rest the creature stands on a face centre of the grid and every box
// sits on a grid cell, each with its up along a world axis, and every undo
// stack holds at least the level's start and as many steps as the others.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform {
class Engine;
}

namespace Monkey {

class Invariants {
public:
    explicit Invariants(Platform::Engine& engine) : engine_(engine) {}

    // "" or what broke, after the frame just run.
    std::string AfterFrame();
    // Frames on which the level was at rest and its rest was checked.
    long restsChecked() const { return restsChecked_; }

private:
    std::string NewErrorLines();
    std::string NonFiniteInTrace() const;
    std::string AtRest();

    Platform::Engine& engine_;
    std::size_t linesSeen_ = 0;
    long frames_ = 0;
    long restsChecked_ = 0;
    // The level controller of the last frame: a scene loaded at the end of a
    // frame starts on the next, so a new one is not judged before then.
    std::uint64_t gameSeen_ = 0;
};

}  // namespace Monkey
