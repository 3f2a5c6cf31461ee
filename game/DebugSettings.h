#pragma once
// Developer switches. All of them are off in every build that ships; they are
// flipped by hand (or by a test) while working on the game or recording it.

namespace Plenara {

struct DebugSettings {
    // Leaves the level's buttons hidden, for clean video of play.
    static inline bool HideGameUIForVideoRecording = false;
    // Every node of the map can be tapped, reached or not.
    static inline bool AllowSelectionOfNonCompletedLevels = false;
    // The map wipes every stored preference when it opens, then turns this off.
    static inline bool DeleteAllPreferences = false;
    // The intro plays at every map start, whatever the progress.
    static inline bool AlwaysPlayIntro = false;
};

}  // namespace Plenara
