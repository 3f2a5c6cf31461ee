/*
 * Keeps the highest passed level in the preferences and raises the engine-held flag for the
 * ending.
 */
#include "game/Progress.h"

#include "platform/scene/SceneManager.h"
#include "platform/services/Preferences.h"

#include <algorithm>

namespace Plenara {

int Progress::CompletedLevel(Platform::Engine& engine) { return engine.preferences().GetInt(LEVEL_COMPLETED, 0); }

void Progress::MarkCompleted(Platform::Engine& engine, int index) {
    engine.preferences().SetInt(LEVEL_COMPLETED, std::max(index, CompletedLevel(engine)));
    // Indices start at 0, so in a build of 51 scenes index 50 is the last.
    if (engine.scenes().sceneCountInBuildSettings() == index + 1) EndingDue(engine) = true;
}

}  // namespace Plenara
