#pragma once
// A rectangle of the user interface. Its anchors are fractions of the parent
// element's rectangle (or of the screen when the parent is no element), its
// offset and size are in the canvas's reference pixels; the pivot is the
// point of the rectangle that the offset places.

#include "platform/core/ComponentRegistry.h"

namespace Platform {

class Canvas;

struct ScreenRect {
    Vector2 min{0.0f};
    Vector2 max{0.0f};
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    bool Contains(const Vector2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UIElement : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // The nearest canvas above (or on) this object, or null: no canvas, no drawing.
    Canvas* canvas() const;
    // In screen pixels, origin bottom-left.
    ScreenRect GetScreenRect() const;

protected:
    template <typename T>
    static void DescribeRect(FieldList<T>& f) {
        f.template Add<Vector2>("anchorMin", &T::anchorMin);
        f.template Add<Vector2>("anchorMax", &T::anchorMax);
        f.template Add<Vector2>("pivot", &T::pivot);
        f.template Add<Vector2>("anchoredPosition", &T::anchoredPosition);
        f.template Add<Vector2>("sizeDelta", &T::sizeDelta);
    }
};

}  // namespace Platform
