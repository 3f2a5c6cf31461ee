#pragma once
// The base of every piece of behaviour attached to a scene object.
//
// The engine calls the handlers below; a component overrides those it needs.
// Creation (Awake) runs when the object is created, or for a scene or template
// once all of its objects exist; scene start (Start) runs before the
// component's first per-frame handler; neither runs while the object is
// inactive. Tasks started by a component belong to it: deactivating its object
// or destroying it stops them.

#include "platform/core/Task.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <type_traits>
#include <vector>

namespace Platform {

class BoxCollider;
class Engine;
class GameObject;
class Transform;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    // The name the component type is registered under ("" when unregistered).
    const std::string& typeName() const { return *typeName_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInParent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    TaskHandle StartCoroutine(Task task);
    // Stops the task the handle refers to; the handle itself is left as it is.
    void StopCoroutine(const TaskHandle& handle);
    void StopAllCoroutines();

    // A small JSON dump of the component's state for the runner's trace. The
    // default reports nothing, and a component that reports nothing is left out.
    virtual void ReportState(nlohmann::json& out) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(BoxCollider& /*other*/) {}
    // Called when the object or an ancestor moved; only for components that
    // asked for it with ListenToTransform().
    virtual void OnTransformChanged() {}
    void ListenToTransform();

private:
    friend class Engine;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    const std::string* typeName_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};

// Whether a component type has per-frame handlers of its own; a frame calls
// only the components that do. Read from the type (a pointer to the handler
// names the class that declared it), so no component has to say so.
template <typename T>
struct FrameHandlers : T {
    static constexpr auto UpdateHandler() { return &FrameHandlers::Update; }
    static constexpr auto LateUpdateHandler() { return &FrameHandlers::LateUpdate; }
};
template <typename T>
inline constexpr bool HasUpdate = !std::is_same_v<decltype(FrameHandlers<T>::UpdateHandler()), void (Component::*)()>;
template <typename T>
inline constexpr bool HasLateUpdate =
    !std::is_same_v<decltype(FrameHandlers<T>::LateUpdateHandler()), void (Component::*)()>;

}  // namespace Platform
