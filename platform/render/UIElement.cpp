/*
 * Works out where an interface rectangle lies on screen, recursing up through parent elements
 * afresh on each call.
 */
#include "platform/render/UIElement.h"

#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"

namespace Platform {

Canvas* UIElement::canvas() const { return GetComponentInParent<Canvas>(); }

ScreenRect UIElement::GetScreenRect() const {
    const Input& input = engine().input();
    ScreenRect parentRect{{0.0f, 0.0f},
                          {static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())}};
    const Transform* parent = transform().parent();
    if (parent) {
        // Only the direct parent is asked. If it has no UIElement, the whole screen is used, even
        // when an element sits higher up.
        if (const auto* element = parent->gameObject().GetComponent<UIElement>()) parentRect = element->GetScreenRect();
    }
    const Canvas* c = canvas();
    const float scale = c ? c->ScaleFactor() : 1.0f;
    const Vector2 parentSize = parentRect.size();
    const Vector2 anchorLow = parentRect.min + anchorMin * parentSize;
    const Vector2 anchorHigh = parentRect.min + anchorMax * parentSize;
    // With the default fields on a 1920 by 1080 screen at scale 1, both anchors fall on (960, 540)
    // and the rectangle runs from (910, 490) to (1010, 590).
    const Vector2 size = (anchorHigh - anchorLow) + sizeDelta * scale;
    const Vector2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition * scale;
    ScreenRect rect;
    rect.min = pivotPoint - size * pivot;
    rect.max = rect.min + size;
    return rect;
}

}  // namespace Platform
