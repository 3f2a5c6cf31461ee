#pragma once
// Switches for recording the game; all off in a normal build.

namespace Plenara {

struct DebugSettings {
    // Leaves the level's buttons hidden, for clean video of play.
    static inline bool HideGameUIForVideoRecording = false;
};

}  // namespace Plenara
