#pragma once
// Queries on a physics world that read back as small numbers: colliders are
// registered with an owner index, and the answers list those indices.

#include "platform/PhysicsTestSupport.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

#include <array>
#include <cstddef>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Platform::PhysicsTest {

// Colliders are told apart by their owner: the address of an entry of this
// table, so an answer reads back as a small number.
inline constexpr int OWNER_COUNT = 8192;
inline std::array<int, OWNER_COUNT> ownerTable{};

inline void* OwnerOf(int index) { return &ownerTable[static_cast<std::size_t>(index)]; }

inline int IndexOf(const void* owner) {
    if (owner == nullptr) return -1;
    return static_cast<int>(static_cast<const int*>(owner) - ownerTable.data());
}

inline constexpr int NO_HIT = -1;

struct Extra {
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
};

inline PhysicsWorld::Handle AddBox(PhysicsWorld& world, const OrientedBox& box, int owner, Extra extra = {}) {
    ColliderDesc desc;
    desc.box = box;
    desc.layer = extra.layer;
    desc.isTrigger = extra.trigger;
    desc.enabled = extra.enabled;
    desc.owner = OwnerOf(owner);
    return world.Add(desc);
}

// The unit block filling the grid cell whose lowest corner is `corner`.
inline OrientedBox Block(const Vector3& corner) { return UnitCube(corner + Vector3{0.5f, 0.5f, 0.5f}); }

struct RayQuery {
    Vector3 origin;
    Vector3 direction;
    float maxDistance = std::numeric_limits<float>::infinity();
    std::uint32_t mask = LayerMask::AllLayers;
    QueryTriggers triggers = QueryTriggers::UseGlobal;
};

inline int RayOwner(const PhysicsWorld& world, const RayQuery& q, ShapeHit* out = nullptr) {
    ShapeHit hit;
    if (!world.Raycast(q.origin, q.direction, hit, q.maxDistance, q.mask, q.triggers)) return NO_HIT;
    if (out) *out = hit;
    return IndexOf(hit.owner);
}

inline std::vector<int> Indices(const std::vector<void*>& owners) {
    std::vector<int> out;
    for (void* owner : owners) out.push_back(IndexOf(owner));
    return out;
}

inline std::vector<int> BoxOwners(const PhysicsWorld& world, const OrientedBox& box,
                                  std::uint32_t mask = LayerMask::AllLayers,
                                  QueryTriggers triggers = QueryTriggers::UseGlobal) {
    std::vector<void*> owners;
    world.OverlapBox(box, owners, mask, triggers);
    return Indices(owners);
}

inline std::vector<int> SphereOwners(const PhysicsWorld& world, const Vector3& center, float radius,
                                     std::uint32_t mask = LayerMask::AllLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal) {
    std::vector<void*> owners;
    world.OverlapSphere(center, radius, owners, mask, triggers);
    return Indices(owners);
}

inline std::vector<std::pair<int, int>> TriggerPairs(const PhysicsWorld& world) {
    std::vector<std::pair<void*, void*>> pairs;
    world.CollectTriggerPairs(pairs);
    std::vector<std::pair<int, int>> out;
    for (const auto& [a, b] : pairs) out.emplace_back(IndexOf(a), IndexOf(b));
    return out;
}

inline std::string Describe(const Vector3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

}  // namespace Platform::PhysicsTest
