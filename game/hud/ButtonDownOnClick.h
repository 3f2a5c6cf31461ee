#pragma once
// Shows a button pressed by moving it down while a finger holds it, and can
// repeat the button's click while it is held: 1 s after the press, then
// every 0.05 s, besides the ordinary click on release.

#include "platform/core/ComponentRegistry.h"
#include "platform/core/DelegateEvent.h"

namespace Platform {
class Button;
class UIElement;
}  // namespace Platform

namespace Plenara {

class ButtonDownOnClick : public Platform::Component {
public:
    static void DescribeFields(Platform::FieldList<ButtonDownOnClick>& f);

    Platform::Vector3 startPosition{0.0f};
    Platform::Vector3 offset{0.0f, -5.0f, 0.0f};
    Platform::Button* button = nullptr;
    bool isPressed = false;
    float time = 0.0f;
    bool multipleTriggersIfHeldDown = false;

    void OnPointerDown();
    void OnPointerUp();
    void OnPointerExit();

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The position in the parent's space: an interface element's anchored
    // position, or the transform's local position on any other object.
    void SetPosition(const Platform::Vector3& position);
    Platform::Vector3 Position() const;
    void Unsubscribe();

    Platform::UIElement* element = nullptr;
    Platform::DelegateEvent::Token downToken = 0;
    Platform::DelegateEvent::Token upToken = 0;
    Platform::DelegateEvent::Token exitToken = 0;
};

}  // namespace Plenara
