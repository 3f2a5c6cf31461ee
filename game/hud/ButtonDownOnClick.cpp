/*
 * Moves the object to an offset while its button is pressed and back when the press ends, and
 * fires further clicks during a long hold. Start records the resting position and subscribes to
 * the button's pointer events, whose handlers set isPressed and the position. Update then reads
 * isPressed to run the repeat countdown. The subscriptions capture this object, so OnDestroy has
 * to remove them.
 */
#include "game/hud/ButtonDownOnClick.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIElement.h"

namespace Plenara {

using Platform::Vector3;

void ButtonDownOnClick::DescribeFields(Platform::FieldList<ButtonDownOnClick>& f) {
    f.Add("offset", &ButtonDownOnClick::offset);
    f.Add("multipleTriggersIfHeldDown", &ButtonDownOnClick::multipleTriggersIfHeldDown);
}

void ButtonDownOnClick::Start() {
    element = GetComponent<Platform::UIElement>();
    startPosition = Position();
    button = GetComponent<Platform::Button>();
    if (!button) return;
    downToken = button->pointerDown.Add([this] { OnPointerDown(); });
    upToken = button->pointerUp.Add([this] { OnPointerUp(); });
    exitToken = button->pointerExit.Add([this] { OnPointerExit(); });
}

void ButtonDownOnClick::OnDestroy() { Unsubscribe(); }

void ButtonDownOnClick::Unsubscribe() {
    // The button pointer doubles as the sign that subscriptions exist: it is cleared at the end,
    // so a second call does nothing.
    if (!button) return;
    button->pointerDown.Remove(downToken);
    button->pointerUp.Remove(upToken);
    button->pointerExit.Remove(exitToken);
    button = nullptr;
}

Vector3 ButtonDownOnClick::Position() const {
    if (element) return {element->anchoredPosition.x, element->anchoredPosition.y, 0.0f};
    return transform().localPosition();
}

void ButtonDownOnClick::SetPosition(const Vector3& position) {
    if (element) {
        element->anchoredPosition = {position.x, position.y};
    } else {
        transform().SetLocalPosition(position);
    }
}

void ButtonDownOnClick::OnPointerDown() {
    isPressed = true;
    SetPosition(startPosition + offset);
}

void ButtonDownOnClick::OnPointerUp() {
    isPressed = false;
    SetPosition(startPosition);
}

void ButtonDownOnClick::OnPointerExit() {
    isPressed = false;
    SetPosition(startPosition);
}

void ButtonDownOnClick::OnDisable() { isPressed = false; }

void ButtonDownOnClick::OnEnable() {
    if (startPosition != Vector3(0.0f)) SetPosition(startPosition);
}

void ButtonDownOnClick::Update() {
    if (multipleTriggersIfHeldDown && isPressed) {
        time -= engine().time().deltaTime();
        // At most one click fires per frame and the overshoot is dropped, so frames of 0.1 s give
        // about 10 clicks a second, not 20.
        if (time < 0.0f && button) {
            button->Click();
            time = 0.05f;
        }
    } else {
        // Frames without a hold refill the countdown, which gives the next press its full first
        // delay.
        time = 1.0f;
    }
}

}  // namespace Plenara
