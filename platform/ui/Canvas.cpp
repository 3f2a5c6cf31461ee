/*
 * Registers the canvas with the user interface while it is enabled and computes its scale on
 * demand from the current screen. Nothing is cached, so a changed screen size or field takes
 * effect at the next ScaleFactor call.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/ui/UserInterface.h"

#include <cmath>

namespace Platform {

// An unknown name returns false and leaves out as it was.
bool EnumFromName(std::string_view name, CanvasScaleMode& out) {
    if (name == "ScaleWithScreenSize") {
        out = CanvasScaleMode::ScaleWithScreenSize;
    } else if (name == "ConstantPointSize") {
        out = CanvasScaleMode::ConstantPointSize;
    } else {
        return false;
    }
    return true;
}

void Canvas::DescribeFields(FieldList<Canvas>& f) {
    f.Add("scaleMode", &Canvas::scaleMode);
    f.Add("referenceResolution", &Canvas::referenceResolution);
    f.Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Add("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::OnEnable() { engine().ui().AddCanvas(*this); }
void Canvas::OnDisable() { engine().ui().RemoveCanvas(*this); }

float Canvas::ScaleFactor() const {
    const Input& input = engine().input();
    if (scaleMode == CanvasScaleMode::ConstantPointSize) return input.deviceScale();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float byWidth = static_cast<float>(input.screenWidth()) / referenceResolution.x;
    const float byHeight = static_cast<float>(input.screenHeight()) / referenceResolution.y;
    // Blending in log space keeps the result between the two for any screen.
    const float t = Math::Clamp01(matchWidthOrHeight);
    // This is a weighted geometric mean. With reference 1080 x 1920, screen 2160 x 1920 and t =
    // 0.5, the ratios 2 and 1 give about 1.414, not 1.5.
    return std::exp(std::log(byWidth) * (1.0f - t) + std::log(byHeight) * t);
}

}  // namespace Platform
