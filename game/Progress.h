#pragma once
// The player's progress, in one place: the highest level passed (kept in the
// preferences), how far the map has drawn its lines, and the ending the map
// owes once the last level of the build is passed. The level writes it and
// the map reads it; neither needs the other for it.

#include "platform/core/Engine.h"

namespace Plenara {

class Progress {
public:
    static constexpr const char* LEVEL_COMPLETED = "LEVEL_COMPLETED";
    static constexpr const char* LINES_DRAWN_TO_LEVEL = "LINES_DRAWN_TO_LEVEL";
    // The levels the game ships and the map is laid out for.
    static constexpr int LEVEL_COUNT = 50;

    // The highest level passed as stored, 0 when none.
    static int CompletedLevel(Platform::Engine& engine);
    // Level `index` is passed: the stored progress never goes back, and the
    // last level of the build makes the ending due.
    static void MarkCompleted(Platform::Engine& engine, int index);

    // Set when the last level of the build is passed; the ending clears it.
    // Held by the engine, as the map's other session flags are.
    static bool& EndingDue(Platform::Engine& engine) { return engine.Owned<Session>().endingDue; }

private:
    struct Session {
        bool endingDue = false;
    };
};

}  // namespace Plenara
