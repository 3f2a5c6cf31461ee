#pragma once
// The physics queries the game asks: ray casts and overlaps over the box
// colliders of the scene, by layer mask and with or without triggers.
// Colliders keep the query world up to date: a moved collider is marked and
// its box refreshed just before the next query.

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

#include <limits>
#include <vector>

namespace Platform {

class BoxCollider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    BoxCollider* collider = nullptr;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // Whether queries that do not say see trigger volumes.
    bool queriesHitTriggers() const { return world_.queriesHitTriggers; }
    void SetQueriesHitTriggers(bool value) { world_.queriesHitTriggers = value; }

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = INFINITE_DISTANCE, std::uint32_t layerMask = LayerMask::AllLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = INFINITE_DISTANCE,
                 std::uint32_t layerMask = LayerMask::AllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<BoxCollider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                         const Quaternion& orientation = Math::Identity(),
                                         std::uint32_t layerMask = LayerMask::AllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<BoxCollider*> OverlapSphere(const Vector3& center, float radius,
                                            std::uint32_t layerMask = LayerMask::AllLayers,
                                            QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Everything overlapping a collider's own box, triggers included.
    void OverlapCollider(BoxCollider& collider, std::vector<BoxCollider*>& out);

    const std::vector<Rigidbody*>& rigidbodies() const { return rigidbodies_; }
    std::size_t colliderCount() const { return colliderCount_; }

private:
    friend class BoxCollider;
    friend class Rigidbody;

    void Register(BoxCollider& collider);
    void Unregister(BoxCollider& collider);
    void SetEnabled(BoxCollider& collider, bool enabled);
    void MarkDirty(BoxCollider& collider);
    void Sync();
    void ToColliders(std::vector<BoxCollider*>& out);

    PhysicsWorld world_;
    std::vector<BoxCollider*> dirty_;
    std::vector<Rigidbody*> rigidbodies_;
    std::vector<void*> scratch_;
    std::size_t colliderCount_ = 0;
};

}  // namespace Platform
