/*
 * Keeps the pressed and inside flags in step with the touches the router delivers, and passes each
 * event on through Raise. The flags are updated before raising, so a handler that asks the button
 * sees the new state. They change even when the button is not interactable; only the calls are
 * held back.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/ui/TouchRouter.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UserInterface.h"

#include <nlohmann/json.hpp>

namespace Platform {

void Button::DescribeFields(FieldList<Button>& f) {
    f.Add("interactable", &Button::interactable);
    f.Add("onClick", &Button::onClick);
    f.Add("onPointerDown", &Button::onPointerDown);
    f.Add("onPointerUp", &Button::onPointerUp);
    f.Add("onPointerEnter", &Button::onPointerEnter);
    f.Add("onPointerExit", &Button::onPointerExit);
}

UIElement* Button::graphic() const { return GetComponent<UIElement>(); }

void Button::OnEnable() { engine().ui().router().Add(*this); }

void Button::OnDisable() {
    // A finger still on it stays claimed until it lifts, but the button hears no more of it.
    engine().ui().router().Remove(*this);
    // Cleared directly, without raising up or exit, so handlers get no closing event when a held
    // button is disabled.
    pressed_ = false;
    inside_ = false;
}

void Button::Raise(const std::vector<EventBinding>& bindings, const DelegateEvent& event) const {
    // Tested once per event: a binding that turns interactable off does not stop the code
    // subscribers of the same event.
    if (!interactable) return;
    InvokeAll(bindings);
    event.Invoke();
}

void Button::Click() { Raise(onClick, clicked); }

void Button::PointerDown() {
    pressed_ = true;
    inside_ = true;
    Raise(onPointerDown, pointerDown);
}

void Button::PointerUp() {
    pressed_ = false;
    Raise(onPointerUp, pointerUp);
}

void Button::PointerEnter() {
    inside_ = true;
    Raise(onPointerEnter, pointerEnter);
}

void Button::PointerExit() {
    inside_ = false;
    Raise(onPointerExit, pointerExit);
}

void Button::ReportState(nlohmann::json& out) const {
    if (pressed_) out["pressed"] = true;
}

}  // namespace Platform
