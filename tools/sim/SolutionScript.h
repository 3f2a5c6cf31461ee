#pragma once
// A level's solution as an input script: each swipe a one-finger swipe
// gesture on the screen, at the frame where the level, played from its start,
// is ready for it. The gestures are played through the real touch input while
// the script is written, so the script is known to pass the level.

#include "game/level/Swipe.h"

#include <string>
#include <vector>

namespace Platform {
class Engine;
}

namespace Sim {

struct SolutionScript {
    std::string text;
    long long frames = 0;  // the frames a run needs to see the level passed
};

// Plays `swipes` on the level just loaded in `engine`, one frame of `step` at
// a time from its first frame. Returns "" or why the script does not pass it.
std::string WriteSolutionScript(Platform::Engine& engine, float step, const std::vector<Plenara::Swipe>& swipes,
                                SolutionScript& out);

}  // namespace Sim
