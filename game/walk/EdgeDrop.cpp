#include "game/walk/EdgeDrop.h"

#include "game/Layers.h"
#include "game/walk/CenterPoint.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace Plenara {

using Platform::QueryTriggers;
using Platform::RaycastHit;
using Platform::Vector3;

namespace {

// Far enough to reach anything under the walker in any level.
constexpr float GROUND_SEARCH_DISTANCE = 100.0f;
// The node the walk goes on to lies within a block ahead of where it comes down.
constexpr float NEXT_NODE_REACH = 1.0f;

}  // namespace

EdgeDrop EdgeDrop::Find(Platform::Physics& physics, const CenterPoint& start, const Vector3& position,
                        const Vector3& up, const Vector3& step, std::uint32_t groundLayers) {
    EdgeDrop drop;
    drop.edge = position + FACE_LIFT * up + glm::normalize(step) * start.EdgeDropDistance(step);
    RaycastHit ground;
    if (!physics.Raycast(drop.edge, -up, ground, GROUND_SEARCH_DISTANCE, groundLayers, QueryTriggers::Ignore)) {
        return drop;
    }
    drop.ground = ground.point;
    const Platform::Transform* block = start.transform().parent();
    drop.ontoItsOwnBlock = block && ground.collider && ground.collider->transform().IsChildOf(*block);
    RaycastHit landing;
    if (physics.Raycast(ground.point + FACE_LIFT * up, step, landing, NEXT_NODE_REACH, Layers::CenterPointMask,
                        QueryTriggers::Collide)) {
        drop.landing = landing.collider->gameObject().GetComponent<CenterPoint>();
    }
    return drop;
}

}  // namespace Plenara
