#pragma once
// The root of a piece of user interface drawn over the scene. Elements under
// it are laid out in screen pixels scaled from a reference resolution, so
// the interface keeps its proportions on every screen.

#include "platform/core/ComponentRegistry.h"

namespace Platform {

class Canvas : public Component {
public:
    static void DescribeFields(FieldList<Canvas>& f);

    Vector2 referenceResolution{1080.0f, 1920.0f};
    // 0 scales with the screen's width, 1 with its height, between blends the two.
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in ascending order.
    int sortingOrder = 0;

    // Screen pixels per reference pixel.
    float ScaleFactor() const;
};

}  // namespace Platform
