#pragma once
// A pushable box. It slides one cell when the creature walks into it, falls
// under the creature's gravity and rides down stairs.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

namespace Plenara {

class PhysicsObject : public ExtendedComponent {
public:
    static void DescribeFields(Platform::FieldList<PhysicsObject>& f);

    // Its push task runs.
    bool isMoving() const { return moveToTask.IsRunning(); }
    // Its gravity task runs.
    bool isFalling() const { return gravityTask.IsRunning(); }
    bool isEnabled() const { return enabledForPlay; }

    // Starts the gravity task unless it already runs or the box is disabled.
    void ProcessGravity();

    void ReportState(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    Platform::TaskHandle moveToTask;
    Platform::TaskHandle gravityTask;
    bool enabledForPlay = true;
};

}  // namespace Plenara
