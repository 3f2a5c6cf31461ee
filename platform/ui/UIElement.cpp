/*
 * Works out where an element lies on the screen. GetScreenRect finds the rectangle of the nearest
 * element above, recursively up to the screen itself, and RectIn does the arithmetic. Code that
 * walks the tree downward can call RectIn directly and spare the climb.
 */
#include "platform/ui/UIElement.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace Platform {

Canvas* UIElement::canvas() const { return GetComponentInParent<Canvas>(); }

ScreenRect UIElement::GetScreenRect() const {
    const Input& input = engine().input();
    ScreenRect parentRect{{0.0f, 0.0f},
                          {static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())}};
    // The nearest element above places this one; objects without an element in between pass it on.
    for (const Transform* up = transform().parent(); up; up = up->parent()) {
        if (const auto* element = up->gameObject().GetComponent<UIElement>()) {
            parentRect = element->GetScreenRect();
            break;
        }
    }
    const Canvas* c = canvas();
    return RectIn(parentRect, c ? c->ScaleFactor() : 1.0f);
}

ScreenRect UIElement::RectIn(const ScreenRect& parentRect, float scale) const {
    ScreenRect reference = parentRect;
    if (fitSafeArea) {
        const Input& input = engine().input();
        reference = {input.safeAreaMin(), input.safeAreaMax()};
    }
    const Vector2 referenceSize = reference.size();
    const Vector2 anchorLow = reference.min + anchorMin * referenceSize;
    const Vector2 anchorHigh = reference.min + anchorMax * referenceSize;
    const Vector2 size = (anchorHigh - anchorLow) + sizeDelta * scale;
    // Only the offset and sizeDelta are scaled. In a parent 1000 wide, with anchors and pivot at
    // 0.5, size 100, offset 10 and scale 2, the pivot lands at 520 and the element spans 420 to
    // 620.
    const Vector2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition * scale;
    ScreenRect rect;
    rect.min = pivotPoint - size * pivot;
    rect.max = rect.min + size;
    return rect;
}

}  // namespace Platform
