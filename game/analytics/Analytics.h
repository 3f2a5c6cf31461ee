#pragma once
// Level progression events. The single instance may be absent (a level run
// on its own); callers then skip their reports. The services behind it come
// with the analytics issue; until then the events are kept in order so runs
// can be checked.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

#include <string>
#include <vector>

namespace Plenara {

class Analytics : public ExtendedComponent {
public:
    static void DescribeFields(Platform::FieldList<Analytics>& /*f*/) {}
    static Analytics* Instance(Platform::Engine& engine);
    // The map calls this once per process: creates the progression client's
    // settings object and the facade from their templates, unless a facade
    // already exists.
    static void CreateAnalyticsObjects(Platform::Engine& engine);

    void LevelStart();
    void LevelCompleted(int stepsCount, int undosCount, float levelTime);
    void LevelQuitToMenu(int stepsCount, int undosCount, float levelTime);
    void LevelRestart(int stepsCount, int undosCount, float levelTime);

    const std::vector<std::string>& events() const { return events_; }
    void ReportState(nlohmann::json& out) const override { out["events"] = events_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Record(const std::string& what, int stepsCount, int undosCount, float levelTime);

    std::vector<std::string> events_;
};

}  // namespace Plenara
