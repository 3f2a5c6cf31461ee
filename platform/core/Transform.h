#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// World values are derived from the chain of parents and cached until the
// object or one of its ancestors moves.

#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace Platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local values, relative to the parent.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);

    // World values.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 up() const { return rotation() * Math::Up; }
    Vector3 right() const { return rotation() * Math::Right; }
    Vector3 forward() const { return rotation() * Math::Forward; }

    void Translate(const Vector3& worldOffset) { SetPosition(position() + worldOffset); }
    void Rotate(const Vector3& axis, float degrees, bool worldSpace = false);

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Math::Inverse(rotation()) * world; }
    const Matrix4x4& localToWorldMatrix() const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the object keeps its world placement.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    Transform* root();
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void Refresh() const;
    void Detach();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_ = Math::Identity();
    Vector3 localScale_{1.0f};

    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_{0.0f};
    mutable Quaternion worldRotation_ = Math::Identity();
    mutable Vector3 worldScale_{1.0f};
    mutable Matrix4x4 worldMatrix_{1.0f};
};

}  // namespace Platform
