#pragma once
// The root of a piece of user interface drawn over the scene. Elements under
// it are laid out in canvas units, which become screen pixels by the
// canvas's scale: either points (pixels over the device scale), so a button
// keeps its size under the thumb on every phone, or a reference resolution
// scaled to the screen, so a layout keeps its proportions.

#include "platform/core/ComponentRegistry.h"

#include <string_view>

namespace Platform {

enum class CanvasScaleMode { ScaleWithScreenSize, ConstantPointSize };

bool EnumFromName(std::string_view name, CanvasScaleMode& out);

class Canvas : public Component {
public:
    static void DescribeFields(FieldList<Canvas>& f);

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // ScaleWithScreenSize: the screen this layout was made for.
    Vector2 referenceResolution{1080.0f, 1920.0f};
    // 0 scales with the screen's width, 1 with its height, between blends the two.
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in ascending order; touches try the highest first.
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
