#include "game/analytics/Analytics.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

#include <cstdio>

namespace Plenara {

Analytics* Analytics::Instance(Platform::Engine& engine) { return engine.Instance<Analytics>(); }

void Analytics::Awake() {
    engine().SetInstance(this);
    engine().DontDestroyOnLoad(gameObject());
}

void Analytics::CreateAnalyticsObjects(Platform::Engine& engine) {
    if (engine.FindObjectOfType<Analytics>(true)) return;
    engine.Instantiate("ProgressionSettings");
    engine.Instantiate("Analytics");
}

void Analytics::OnDestroy() { engine().ForgetInstance(this); }

void Analytics::LevelStart() { Record("start", 0, 0, 0.0f); }

void Analytics::LevelCompleted(int stepsCount, int undosCount, float levelTime) {
    Record("complete", stepsCount, undosCount, levelTime);
}

void Analytics::LevelQuitToMenu(int stepsCount, int undosCount, float levelTime) {
    Record("quit", stepsCount, undosCount, levelTime);
}

void Analytics::LevelRestart(int stepsCount, int undosCount, float levelTime) {
    Record("restart", stepsCount, undosCount, levelTime);
}

void Analytics::Record(const std::string& what, int stepsCount, int undosCount, float levelTime) {
    char level[16];
    std::snprintf(level, sizeof level, "level_%02d", engine().scenes().activeSceneIndex());
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", static_cast<double>(levelTime));
    events_.push_back(what + " " + level + " steps=" + std::to_string(stepsCount) +
                      " undos=" + std::to_string(undosCount) + " time=" + time);
}

}  // namespace Plenara
