/*
 * Bridges scene components to the query world. A box collider registers on its first enable and
 * keeps its handle until it is destroyed; disabling only switches off its entry. Changes in
 * between just put the collider on a dirty list, and each query flushes that list through Sync
 * before asking the world, so several moves between two queries cost one update. Results come back
 * as untyped owner pointers, which are turned back into colliders here. Rigidbodies are merely
 * kept in a list while enabled.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace Platform {

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

void Physics::Register(BoxCollider& collider) {
    ColliderDesc desc;
    desc.box = collider.WorldBox();
    desc.layer = collider.gameObject().layer();
    desc.isTrigger = collider.isTrigger;
    desc.enabled = true;
    // Stored as void* and cast straight back to BoxCollider* by the queries, so the pointer put
    // here must be exactly that type.
    desc.owner = &collider;
    collider.handle_ = world_.Add(desc);
    collider.registered_ = true;
    // The description above was read just now, so nothing is left to refresh.
    collider.dirty_ = false;
    ++colliderCount_;
}

void Physics::Unregister(BoxCollider& collider) {
    if (!collider.registered_) return;
    world_.Remove(collider.handle_);
    collider.registered_ = false;
    // Only a moved collider waits in the refresh list; searching it for every
    // collider would make tearing a level down quadratic.
    if (collider.dirty_) dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &collider), dirty_.end());
    collider.dirty_ = false;
    --colliderCount_;
}

void Physics::SetEnabled(BoxCollider& collider, bool enabled) {
    if (!collider.registered_) return;
    // Marked so that the next Sync rereads box, layer and trigger flag before a query can see the
    // collider again.
    if (enabled) MarkDirty(collider);
    world_.SetEnabled(collider.handle_, enabled);
}

void Physics::MarkDirty(BoxCollider& collider) {
    // The flag mirrors membership of dirty_, which keeps a collider from being listed twice
    // however often it moves. Unregistered colliders are skipped because Register reads their
    // current state anyway.
    if (!collider.registered_ || collider.dirty_) return;
    collider.dirty_ = true;
    dirty_.push_back(&collider);
}

void Physics::Sync() {
    for (BoxCollider* c : dirty_) {
        c->dirty_ = false;
        world_.SetBox(c->handle_, c->WorldBox());
        world_.SetLayer(c->handle_, c->gameObject().layer());
        world_.SetTrigger(c->handle_, c->isTrigger);
    }
    dirty_.clear();
}

// On a miss, hit keeps whatever the caller had in it.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggers triggers) {
    Sync();
    ShapeHit shapeHit;
    if (!world_.Raycast(origin, direction, shapeHit, maxDistance, layerMask, triggers)) return false;
    hit.point = shapeHit.point;
    hit.normal = shapeHit.normal;
    hit.distance = shapeHit.distance;
    hit.collider = static_cast<BoxCollider*>(shapeHit.owner);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggers triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

// Appends to out without clearing it, in the registration order the world sorted the matches into,
// and leaves scratch_ empty.
void Physics::ToColliders(std::vector<BoxCollider*>& out) {
    for (void* owner : scratch_) out.push_back(static_cast<BoxCollider*>(owner));
    scratch_.clear();
}

std::vector<BoxCollider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                              const Quaternion& orientation, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
    Sync();
    // The world appends to the vector it is given, so leftovers would show up as matches.
    scratch_.clear();
    world_.OverlapBox(OrientedBox{center, orientation, halfExtents}, scratch_, layerMask, triggers);
    std::vector<BoxCollider*> result;
    ToColliders(result);
    return result;
}

std::vector<BoxCollider*> Physics::OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                                 QueryTriggers triggers) {
    Sync();
    scratch_.clear();
    world_.OverlapSphere(center, radius, scratch_, layerMask, triggers);
    std::vector<BoxCollider*> result;
    ToColliders(result);
    return result;
}

// Nothing filters out the collider itself, so callers must expect it among the results while it is
// enabled.
void Physics::OverlapCollider(BoxCollider& collider, std::vector<BoxCollider*>& out) {
    Sync();
    scratch_.clear();
    world_.OverlapBox(collider.WorldBox(), scratch_, LayerMask::AllLayers, QueryTriggers::Collide);
    ToColliders(out);
}

// --- components ----------------------------------------------------------------

void BoxCollider::DescribeFields(FieldList<BoxCollider>& f) {
    f.Add("center", &BoxCollider::center);
    f.Add("size", &BoxCollider::size);
    f.Add("isTrigger", &BoxCollider::isTrigger);
}

OrientedBox BoxCollider::WorldBox() const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    // The absolute value keeps half extents positive under mirrored scale: size 2 at scale -3
    // gives 3.
    return OrientedBox{t.TransformPoint(center), t.rotation(), glm::abs(size * scale) * 0.5f};
}

// Carries edits of center, size, isTrigger or the layer to the world, since these don't pass
// through OnTransformChanged.
void BoxCollider::Refresh() { engine().physics().MarkDirty(*this); }

void BoxCollider::Awake() { ListenToTransform(); }

void BoxCollider::OnEnable() {
    Physics& physics = engine().physics();
    // Re-enabling reuses the existing entry, so the collider keeps its registration order, which
    // decides ray ties and the order of overlap results.
    if (!registered_) {
        physics.Register(*this);
    } else {
        physics.SetEnabled(*this, true);
    }
}

void BoxCollider::OnDisable() { engine().physics().SetEnabled(*this, false); }

// Does nothing for a collider that was never enabled, as it was never registered.
void BoxCollider::OnDestroy() { engine().physics().Unregister(*this); }

void BoxCollider::OnTransformChanged() { engine().physics().MarkDirty(*this); }

void BoxCollider::ReportState(nlohmann::json& out) const {
    if (isTrigger) out["isTrigger"] = true;
}

void Rigidbody::OnEnable() {
    auto& bodies = engine().physics().rigidbodies_;
    // The search keeps each body in the list at most once.
    if (std::find(bodies.begin(), bodies.end(), this) == bodies.end()) bodies.push_back(this);
}

void Rigidbody::OnDisable() {
    auto& bodies = engine().physics().rigidbodies_;
    // Keeps the order of the remaining bodies and changes nothing if this one is absent.
    bodies.erase(std::remove(bodies.begin(), bodies.end(), this), bodies.end());
}

}  // namespace Platform
