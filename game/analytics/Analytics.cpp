/*
 * Turns the start and the end of a level into calls on the engine's analytics services.
 * Completing, quitting and restarting all pass through LevelEnded, which differs by a flag and two
 * words used in the event names. Scene name and index are read from the active scene at the moment
 * of the call, so an ending must be reported before the next scene becomes active. Awake makes the
 * object reachable through Instance, and OnDestroy withdraws it.
 */
#include "game/analytics/Analytics.h"

#include "platform/analytics/AnalyticsServices.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace Plenara {

using Platform::AnalyticsFields;
using Platform::ProgressionStatus;

Analytics* Analytics::Instance(Platform::Engine& engine) { return engine.Instance<Analytics>(); }

void Analytics::CreateAnalyticsObjects(Platform::Engine& engine) {
    // Only Awake sets the instance, so the search also finds a facade that exists but has not been
    // through Awake, and no second one is made.
    if (Instance(engine) || engine.FindObjectOfType<Analytics>(true)) return;
    // A missing template is reported by the engine; the game then plays
    // without analytics, as a level opened on its own does.
    engine.Instantiate("ProgressionSettings");
    // Comes after the settings object, so that one is in place when the facade's Awake initialises
    // the progression client.
    engine.Instantiate(TEMPLATE);
}

std::string Analytics::LevelName(int sceneIndex) {
    const std::string index = std::to_string(sceneIndex);
    // Index 7 gives "level_07" and 12 gives "level_12". A negative index is not padded, so -1
    // gives "level_-1".
    return "level_" + (sceneIndex >= 0 && sceneIndex <= 9 ? "0" + index : index);
}

std::string Analytics::LevelName() const { return LevelName(engine().scenes().activeSceneIndex()); }

void Analytics::Awake() {
    engine().SetInstance(this);
    engine().DontDestroyOnLoad(gameObject());
    engine().analytics().progression().Initialize();
    engine().log().Info("Analytics initialized!");
}

void Analytics::OnDestroy() { engine().ForgetInstance(this); }

void Analytics::LevelStart() {
    Platform::AnalyticsServices& services = engine().analytics();
    const Platform::SceneManager& scenes = engine().scenes();
    services.standardEvents().LevelStart(scenes.activeSceneName(), scenes.activeSceneIndex());
    services.progression().ProgressionEvent(ProgressionStatus::Start, LevelName());
}

void Analytics::LevelCompleted(int stepsCount, int undosCount, float levelTime) {
    LevelEnded(true, "Completed", "completed", stepsCount, undosCount, levelTime);
}

void Analytics::LevelQuitToMenu(int stepsCount, int undosCount, float levelTime) {
    LevelEnded(false, "QuitToMenu", "quit", stepsCount, undosCount, levelTime);
}

void Analytics::LevelRestart(int stepsCount, int undosCount, float levelTime) {
    LevelEnded(false, "Restart", "restart", stepsCount, undosCount, levelTime);
}

// A restart counts as a quit for the standard events and as Fail for the progression client; only
// a completed level takes the other branch of both.
void Analytics::LevelEnded(bool completed, const std::string& category, const std::string& field, int stepsCount,
                           int undosCount, float levelTime) {
    Platform::AnalyticsServices& services = engine().analytics();
    const Platform::SceneManager& scenes = engine().scenes();
    const std::string level = LevelName();
    const AnalyticsFields data = {{"steps", stepsCount}, {"undos", undosCount}, {"time", levelTime}};
    if (completed) {
        services.standardEvents().LevelComplete(scenes.activeSceneName(), scenes.activeSceneIndex(), data);
    } else {
        services.standardEvents().LevelQuit(scenes.activeSceneName(), scenes.activeSceneIndex(), data);
    }
    // The step count is passed along as the event's number, whether the level was completed or
    // not.
    services.progression().ProgressionEvent(completed ? ProgressionStatus::Complete : ProgressionStatus::Fail, level,
                                            stepsCount);
    Platform::ProgressionClient& progression = services.progression();
    const std::string prefix = category + ":";
    // Quitting scene 3 after 12 steps sends "QuitToMenu:quit:level_03" with 1, then
    // "QuitToMenu:steps:level_03" with 12. The 1 lets the endings be counted by summing.
    progression.DesignEvent(prefix + field + ":" + level, 1.0f);
    progression.DesignEvent(prefix + "steps:" + level, static_cast<float>(stepsCount));
    progression.DesignEvent(prefix + "undos:" + level, static_cast<float>(undosCount));
    progression.DesignEvent(prefix + "time:" + level, levelTime);
}

}  // namespace Plenara
