#pragma once
// The game's one facade over the platform's two analytics services: each
// level event goes to the standard-events service, then to the progression
// client as a progression event and a few design events. It lives for the
// whole process on an object kept across scene loads; without it (a level
// opened on its own) callers report nothing.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

#include <string>

namespace Plenara {

class Analytics : public ExtendedComponent {
public:
    // The template that carries the facade.
    static constexpr const char* TEMPLATE = "Analytics";

    static Analytics* Instance(Platform::Engine& engine);
    // The map calls this once per engine (and the apps at start): creates
    // the progression client's settings object and the facade from their
    // templates, unless a facade already exists.
    static void CreateAnalyticsObjects(Platform::Engine& engine);
    // "level_" and the scene index, with at least two digits.
    static std::string LevelName(int sceneIndex);

    void LevelStart();
    void LevelCompleted(int stepsCount, int undosCount, float levelTime);
    void LevelQuitToMenu(int stepsCount, int undosCount, float levelTime);
    void LevelRestart(int stepsCount, int undosCount, float levelTime);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The level quit or restart: the same standard and progression events;
    // the design events' category tells them apart.
    void LevelEnded(bool completed, const std::string& category, const std::string& field, int stepsCount,
                    int undosCount, float levelTime);
    std::string LevelName() const;
};

}  // namespace Plenara
