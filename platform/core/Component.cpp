/*
 * Forwards a component's requests to its owning object and engine, so owner_ has to be set before
 * they are used; the enabled flag, the awake flag and the object's activity together decide which
 * handlers run.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

#include <nlohmann/json.hpp>

namespace Platform {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake, or on an inactive object, just the flag changes; Awaken and
    // OnActivationChanged read it later and call OnEnable then.
    if (!awoken_ || destroyed_ || !owner_->activeInHierarchy()) return;
    if (value) {
        engine().EnableNow(*this);
    } else {
        engine().DisableNow(*this);
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

TaskHandle Component::StartCoroutine(Task task) {
    if (!owner_->activeInHierarchy() || destroyed_) {
        engine().log().Error("Task not started: '" + owner_->name + "' is inactive");
        return {};
    }
    return engine().tasks().Start(this, std::move(task));
}

void Component::StopCoroutine(const TaskHandle& handle) {
    // Stop is called on a copy because the handle is const.
    TaskHandle copy = handle;
    copy.Stop();
}

void Component::StopAllCoroutines() { engine().tasks().StopAll(this); }

void Component::ReportState(nlohmann::json& /*out*/) const {}

void Component::ListenToTransform() {
    auto& listeners = owner_->transformListeners_;
    for (Component* c : listeners) {
        if (c == this) return;
    }
    listeners.push_back(this);
}

}  // namespace Platform
