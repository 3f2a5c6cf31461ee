#include "game/boxes/PhysicsObject.h"

#include "game/level/Layers.h"
#include "platform/core/Engine.h"

namespace Plenara {

void PhysicsObject::DescribeFields(Platform::FieldList<PhysicsObject>& /*f*/) {}

void PhysicsObject::Awake() { gameObject().SetLayer(Layers::PhysicsObjectLayer); }

void PhysicsObject::ProcessGravity() {
    // Boxes rest where they are until their falling and stairs rides land.
}

void PhysicsObject::ReportState(nlohmann::json& out) const {
    out["isEnabled"] = isEnabled();
    out["isMoving"] = isMoving();
    out["isFalling"] = isFalling();
}

}  // namespace Plenara
