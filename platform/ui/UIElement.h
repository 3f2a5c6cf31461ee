#pragma once
// A rectangle of the user interface. Its anchors are fractions of a
// reference rectangle: the nearest element's above it, the screen's when
// there is none, or the screen's safe area when `fitSafeArea` is set. Its
// offset and size are in canvas units (Canvas.h); the pivot is the point of
// the rectangle that the offset places. On its own it draws nothing: it
// groups and places the elements under it.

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
    static void DescribeFields(FieldList<UIElement>& f) { DescribeRect(f); }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    // Anchor inside the part of the screen no notch or home bar covers.
    bool fitSafeArea = false;

    // The nearest canvas above (or on) this object, or null: no canvas, no drawing.
    Canvas* canvas() const;
    // In screen pixels, origin bottom-left.
    ScreenRect GetScreenRect() const;
    // The same, with the canvas and the parent's rectangle already known
    // (the renderer and the touch router lay out a whole tree at once).
    ScreenRect RectIn(const ScreenRect& parentRect, float scale) const;

protected:
    template <typename T>
    static void DescribeRect(FieldList<T>& f) {
        f.template Add<Vector2>("anchorMin", &T::anchorMin);
        f.template Add<Vector2>("anchorMax", &T::anchorMax);
        f.template Add<Vector2>("pivot", &T::pivot);
        f.template Add<Vector2>("anchoredPosition", &T::anchoredPosition);
        f.template Add<Vector2>("sizeDelta", &T::sizeDelta);
        f.template Add<bool>("fitSafeArea", &T::fitSafeArea);
    }
};

}  // namespace Platform
