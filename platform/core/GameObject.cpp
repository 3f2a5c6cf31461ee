/*
 * Attaches components, passes changes to listeners and keeps an object's effective active state in
 * step with its ancestors. SetActive and OnParentChanged both lead to RefreshActiveInHierarchy,
 * which recomputes one object, tells the engine, then descends to the children.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace Platform {

GameObject::GameObject(Engine& engine, std::string objectName, std::uint64_t id)
    : name(std::move(objectName)), engine_(engine), id_(id), transform_(*this) {}

GameObject::~GameObject() {
    // Components go first, while the object they point at still exists.
    while (!components_.empty()) components_.pop_back();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set before the engine sees the component, because the component's own lookups
    // go through owner_.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    engine_.Attach(*this, *raw);
    return raw;
}

void GameObject::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    // Layer changes reach listeners through OnTransformChanged, so a listener must not assume that
    // the object moved.
    NotifyTransformChanged();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // An unchanged result ends the walk, since children depend on this value and not on
    // activeSelf_ directly.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    engine_.OnActivationChanged(*this, now);
    // Copy: a handler may re-parent children while we walk them.
    const std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    (void)wasActiveInHierarchy;
    RefreshActiveInHierarchy();
}

void GameObject::NotifyTransformChanged() {
    for (Component* listener : transformListeners_) listener->OnTransformChanged();
}

}  // namespace Platform
