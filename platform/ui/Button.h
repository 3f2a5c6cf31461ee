#pragma once
// A button of the user interface: the element on its object (an image,
// usually) is where it can be touched. The touch router (TouchRouter.h)
// feeds it the touches that go down on it:
//   pointer down  - a finger went down on it; the touch is now the button's
//   pointer exit  - that finger slid off it, or lifted while over it
//   pointer enter - it slid back on
//   pointer up    - it lifted or was cancelled, wherever it is by then
//   click         - it lifted over the button (not after a cancel)
// Lifting raises up, then click, then exit. Each event calls its bindings
// from scene data and then its code subscribers.

#include "platform/core/DelegateEvent.h"
#include "platform/ui/EventBinding.h"

#include <vector>

namespace Platform {

class UIElement;

class Button : public Component {
public:
    static void DescribeFields(FieldList<Button>& f);

    // A button that is not interactable still takes the touches that land on
    // it, but raises nothing.
    bool interactable = true;
    std::vector<EventBinding> onClick;
    std::vector<EventBinding> onPointerDown;
    std::vector<EventBinding> onPointerUp;
    std::vector<EventBinding> onPointerEnter;
    std::vector<EventBinding> onPointerExit;

    DelegateEvent clicked;
    DelegateEvent pointerDown;
    DelegateEvent pointerUp;
    DelegateEvent pointerEnter;
    DelegateEvent pointerExit;

    // The element whose rectangle takes touches: the first on the same object.
    UIElement* graphic() const;
    // A finger holds it.
    bool isPressed() const { return pressed_; }
    bool pointerInside() const { return inside_; }
    // Where the finger that holds it is now, in screen pixels (a slider
    // follows it); set by the touch router before each event.
    Vector2 pointerPosition() const { return pointerPosition_; }
    void TrackPointer(const Vector2& position) { pointerPosition_ = position; }

    // Raised by the touch router; Click() also by code that repeats a click.
    void Click();
    void PointerDown();
    void PointerUp();
    void PointerEnter();
    void PointerExit();

    void ReportState(nlohmann::json& out) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Raise(const std::vector<EventBinding>& bindings, const DelegateEvent& event) const;

    bool pressed_ = false;
    bool inside_ = false;
    Vector2 pointerPosition_{0.0f};
};

}  // namespace Platform
