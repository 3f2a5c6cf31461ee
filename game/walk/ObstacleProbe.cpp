#include "game/walk/ObstacleProbe.h"

#include "game/walk/CenterPoint.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace Plenara {

namespace {

// The middle of the creature's body, half a block over its feet.
constexpr float BODY_MIDDLE = 0.5f;
// From this far behind its middle, this long.
constexpr float PROBE_BACK = 0.22f;
constexpr float PROBE_LENGTH = 0.44f;

}  // namespace

Platform::BoxCollider* ObstacleProbe::Find(Platform::Physics& physics, const Platform::Vector3& position,
                                           const Platform::Vector3& up, const Platform::Vector3& direction,
                                           std::uint32_t layers) {
    const Platform::Vector3 u = glm::normalize(up);
    const Platform::Vector3 forward = glm::normalize(direction);
    Platform::RaycastHit hit;
    if (!physics.Raycast(position + BODY_MIDDLE * u - PROBE_BACK * forward, forward, hit, PROBE_LENGTH, layers,
                         Platform::QueryTriggers::Ignore)) {
        return nullptr;
    }
    return hit.collider;
}

bool ObstacleProbe::Stops(const Platform::GameObject& met, const CenterPoint* start) {
    const Platform::Transform* metParent = met.transform().parent();
    const Platform::Transform* startParent = start ? start->transform().parent() : nullptr;
    if (!metParent || !startParent) return true;
    // The block the creature starts on never blocks its own step.
    return metParent != startParent;
}

}  // namespace Plenara
