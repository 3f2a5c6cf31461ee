/*
 * Turns the saved progress into a scene index at start and loads that scene after the pause.
 */
#include "game/map/MapPlaceholder.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>

namespace Plenara {

int MapPlaceholder::NextLevel() const {
    const int last = engine().scenes().sceneCountInBuildSettings() - 1;
    const int completed = engine().preferences().GetInt("LEVEL_COMPLETED", 0);
    // The lower bound follows last down, as clamp needs low <= high: one scene gives 0.
    return std::clamp(completed + 1, std::min(1, last), last);
}

void MapPlaceholder::Start() {
    const int next = NextLevel();
    if (next <= 0) return;  // a build with no levels stays on the map
    Delay(pause, [this, next] { engine().scenes().LoadScene(next); });
}

}  // namespace Plenara
