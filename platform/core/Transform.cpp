/*
 * Keeps a tree of local poses and derives world poses from them on demand. Setters write local
 * values and mark the subtree dirty; world getters call Refresh, which brings the ancestors up to
 * date first and then caches the result. So a clean transform has clean ancestors, and MarkDirty
 * relies on this when it stops early. World-space setters convert into the parent's space and
 * store local values.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace Platform {

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = Math::Normalized(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::MarkDirty() {
    // A dirty transform's descendants are dirty too, and their listeners have
    // been told since they were last clean, so the walk can stop here.
    if (dirty_) return;
    // Set before the notification, so a listener that reads this transform's world pose gets the
    // new one, not the cache.
    dirty_ = true;
    owner_.NotifyTransformChanged();
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::Refresh() const {
    if (!dirty_) return;
    if (parent_) {
        const Transform& p = *parent_;
        p.Refresh();
        worldRotation_ = Math::Normalized(p.worldRotation_ * localRotation_);
        worldScale_ = p.worldScale_ * localScale_;
        // Scale, then rotate, then translate: local (1, 0, 0) under an unrotated parent at (10, 0,
        // 0) with scale 2 lands at (12, 0, 0).
        worldPosition_ = p.worldPosition_ + p.worldRotation_ * (p.worldScale_ * localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    worldMatrix_ = Math::TRS(worldPosition_, worldRotation_, worldScale_);
    dirty_ = false;
}

Vector3 Transform::position() const {
    Refresh();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    Refresh();
    return worldMatrix_;
}

namespace {
// An axis with zero scale yields 0 instead of infinity or NaN; the original coordinate on that
// axis cannot be recovered.
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? Math::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = Math::Normalized(Math::Inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = Math::Normalized(q);
    }
    // Both values are written before the single mark, so listeners never see the new position with
    // the old rotation.
    MarkDirty();
}

void Transform::Rotate(const Vector3& axis, float degrees, bool worldSpace) {
    const Quaternion turn = Math::AngleAxis(degrees, axis);
    if (worldSpace) {
        // Multiplying on the left turns about the world axis, on the right about the transform's
        // own axis.
        SetRotation(turn * rotation());
    } else {
        SetLocalRotation(localRotation_ * turn);
    }
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Refresh();
    return worldPosition_ + worldRotation_ * (worldScale_ * local);
}

// Undoes TransformPoint in reverse order: with position (10, 0, 0), scale 2 and no rotation, (12,
// 0, 0) becomes (2, 0, 0), then (1, 0, 0).
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Refresh();
    return SafeDivide(Math::Inverse(worldRotation_) * (world - worldPosition_), worldScale_);
}

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Refuse cycles: a transform cannot become a child of its own descendant.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;
    // World pose must be read while the old parent is still linked. Local scale is never adjusted,
    // so world scale can change even when worldPositionStays is true.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const bool wasActive = owner_.activeInHierarchy();
    Detach();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = newParent ? Math::Normalized(Math::Inverse(newParent->rotation()) * worldRot) : worldRot;
    }
    dirty_ = false;  // force the walk below to notify this subtree
    MarkDirty();
    owner_.OnParentChanged(wasActive);
}

Transform* Transform::Find(const std::string& path) const {
    const std::size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->owner_.name != head) continue;
        if (slash == std::string::npos) return child;
        // A failed descent moves on to the next sibling, so with two children named "A", "A/B" is
        // found even if only the second has a "B".
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// A root returns 0, the same as a first child.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace Platform
