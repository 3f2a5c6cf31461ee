#pragma once
// Demo behaviour for the runner's sample scene: walks its object along a list
// of points, easing each leg and pausing at every point, forever.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

#include <vector>

namespace Sim {

class Patrol : public Plenara::ExtendedComponent {
public:
    std::vector<Platform::Vector3> points;
    float secondsPerLeg = 0.5f;
    float pause = 0.25f;

    static void DescribeFields(Platform::FieldList<Patrol>& f);
    void ReportState(nlohmann::json& out) const override;

protected:
    void Start() override;

private:
    Platform::Task Walk();
    Platform::Task Leg(Platform::Vector3 from, Platform::Vector3 to);

    int legsWalked_ = 0;
};

// Writes a log line whenever something enters the trigger on its object.
class TriggerLog : public Platform::Component {
protected:
    void OnTriggerEnter(Platform::BoxCollider& other) override;
};

}  // namespace Sim
