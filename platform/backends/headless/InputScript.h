#pragma once
// Scripted input for headless runs: what fingers and keys do on which frame.
//
// One command per line; '#' starts a comment. Commands happen at the cursor
// frame (1 = the first frame); "at F" or a leading "@F" moves the cursor to
// frame F, "wait K" moves it on by K frames. Positions are pixels from the
// bottom-left corner of the screen.
//
//   down ID X Y          a finger touches the screen
//   move ID X Y          it moves
//   up ID X Y            it lifts
//   cancel ID            the system takes the touch away
//   key NAME             a key goes down and comes up on the next frame
//   keydown NAME / keyup NAME
//   back                 the back key (key escape)
//   tap ID X Y           down, and up on the next frame; the cursor moves on by 2
//   swipe ID X0 Y0 X1 Y1 K
//                        down at (X0, Y0), K frames of moves to (X1, Y1), up
//                        on the frame after; the cursor moves on by K + 2
//   hold ID X Y K        down, up K frames later; the cursor moves on by K + 1
//   step SECONDS         the frame time from this frame on (0 < SECONDS <= 10),
//                        in place of the run's fixed step

#include "platform/core/Fault.h"
#include "platform/input/Input.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

struct ScriptEvent {
    enum class Kind { Down, Move, Up, Cancel, KeyDown, KeyUp };
    std::int64_t frame = 1;
    Kind kind = Kind::Down;
    int finger = 0;
    Vector2 position{0.0f};
    KeyCode key = KeyCode::Escape;
};

class InputScript {
public:
    // Limits (docs/limits.md): the last frame a script or a run may reach,
    // the frames one swipe may take, the events a script may make, the size
    // of a script file.
    static constexpr std::int64_t MAX_FRAME = 10'000'000;
    static constexpr std::int64_t MAX_SWIPE_FRAMES = 3600;
    static constexpr std::size_t MAX_EVENTS = 1'000'000;
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;
    static constexpr float MAX_STEP = 10.0f;

    // Parses the script; returns no fault, or what is wrong on which line of
    // `sourceName`.
    Fault Parse(const std::string& text, const std::string& sourceName);
    Fault LoadFile(const std::string& path);

    const std::vector<ScriptEvent>& events() const { return events_; }
    // The last frame any event happens on.
    std::int64_t lastFrame() const;

    // Feeds the events of `frame` into the input, in script order.
    void Feed(std::int64_t frame, Input& input);
    // The frame time the script sets for `frame`, if it sets one.
    std::optional<float> StepAt(std::int64_t frame) const;

private:
    std::vector<ScriptEvent> events_;                    // sorted by frame, stable
    std::vector<std::pair<std::int64_t, float>> steps_;  // sorted by frame, stable
    std::size_t next_ = 0;
};

}  // namespace Platform
