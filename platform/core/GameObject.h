/*
 * Holds the state of one object and answers component lookups on it, up its ancestors and down its
 * descendants. The lookups walk the attached components in order and match by dynamic_cast, while
 * the tree itself lives in the Transform, which leads back to its object through gameObject().
 * AddComponent builds a component and hands it to AttachComponent, which stores it and registers
 * it with the engine. Component's own lookup templates forward to the owner and are defined at the
 * end, where GameObject is complete.
 */
#pragma once
// A scene object: a name, a layer, an active flag, a transform and components.
// Objects are created and destroyed through the Engine, which owns them.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Platform {

class Engine;

class GameObject {
public:
    GameObject(Engine& engine, std::string objectName, std::uint64_t id);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag;

    int layer() const { return layer_; }
    // Colliders follow their object's layer, so the change is passed on.
    void SetLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return engine_; }
    std::uint64_t id() const { return id_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool IsDestroyed() const { return destroyed_; }
    bool keptAcrossLoads() const { return keptAcrossLoads_; }

    // Can include components already marked destroyed, which the lookups below skip.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    // Attaches a component made elsewhere (the registry's factories).
    Component* AttachComponent(std::unique_ptr<Component> component);

    // T may be a base class or an interface; the first match in attachment order is returned, or
    // null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyed_) return typed;
        }
        return nullptr;
    }
    // Appends to out without clearing it, so results from several objects can be gathered in one
    // vector.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyed_) out.push_back(typed);
        }
    }
    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        // Active state is not checked on the way up, so a component on an inactive ancestor is
        // found too.
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // This object first, then its descendants depth first in child order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object has no active descendants, so its whole subtree can be skipped.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (const Transform* child : transform_.children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (const Transform* child : transform_.children()) {
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
        }
    }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    void NotifyTransformChanged();
    void OnParentChanged(bool wasActiveInHierarchy);
    void RefreshActiveInHierarchy();

    Engine& engine_;
    std::uint64_t id_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // Non-owning pointers that NotifyTransformChanged calls through, so an entry must not outlive
    // its component.
    std::vector<Component*> transformListeners_;
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached result of activeSelf_ combined with the parent's activeInHierarchy_. Under an
    // inactive parent, an enabled child has activeSelf_ true and this false, and it becomes active
    // again when the parent does.
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool keptAcrossLoads_ = false;
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Platform::Component");
    // The constructor of T runs before AttachComponent sets owner_, so work that needs the object
    // has to wait until attachment.
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

// Usable only once the component is attached, because the call goes straight through owner_.
template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace Platform
