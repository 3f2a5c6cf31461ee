#pragma once
// What the creature shows when a swipe gets it nowhere: a refused swipe (no
// way that side, or the void ahead of a held or stored swipe) leans its model
// towards the swipe and back with a soft sound; a turn at a wall keeps its
// turn and gets the same sound; a walk or slide into the void fades the model
// out within a short fall and back in where the step is taken back to.
//
// All of it is presentation: nothing here is read by the rules, the undo
// records or the snapshots, and nothing draws from the seeded random source.
// Every event is kept in the engine's feedback log, which the headless
// runner's trace lists under "feedback".

#include "platform/math/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>

namespace Platform {
class Engine;
}

namespace Plenara {

enum class FeedbackKind { refused, wall, voidFall };

// "refused", "wall" or "void".
const char* FeedbackKindName(FeedbackKind kind);

struct FeedbackEvent {
    std::int64_t frame = 0;
    FeedbackKind kind = FeedbackKind::refused;
    Platform::Vector3 direction{0.0f};  // the world direction the swipe asked for
};

// The engine's list of feedback events, oldest first; it outlives scene loads.
class FeedbackLog {
public:
    static constexpr std::size_t MAX_EVENTS = 10000;

    static FeedbackLog& Of(Platform::Engine& engine);

    void Add(const FeedbackEvent& event);
    const std::deque<FeedbackEvent>& events() const { return events_; }
    std::size_t dropped() const { return dropped_; }
    // [{"frame", "kind", "direction": [x, y, z]}, ...]
    nlohmann::json ToJson() const;

private:
    std::deque<FeedbackEvent> events_;
    std::size_t dropped_ = 0;
};

// The shapes of the feedback over time, in seconds since it began.
namespace FeedbackPose {

constexpr const char* REFUSED_SOUND = "Sfx Refused";
// The lean towards a refused swipe: out and back within this time, this far.
constexpr float LEAN_SECONDS = 0.2f;
constexpr float LEAN_DEGREES = 22.0f;
// Refusals of one direction closer together than this are a held finger's
// repeats, shown once.
constexpr double HELD_REPEAT_GAP = 0.1;
// A fall into the void fades the model out over this much of the drop...
constexpr float VOID_FADE_DISTANCE = 0.9f;
// ...and back in over this long once the step has been taken back.
constexpr float FADE_BACK_SECONDS = 0.35f;

// Degrees of forward lean `time` after a refusal: 0 at the start, at and after the end.
float LeanDegrees(float time);
// How visible the model is after dropping `fallen` units into the void.
float VoidFadeOut(float fallen);
// How visible the model is `time` after reappearing where the step began.
float FadeBack(float time);

}  // namespace FeedbackPose

}  // namespace Plenara
