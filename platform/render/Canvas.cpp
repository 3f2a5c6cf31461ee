/*
 * Works out how many screen pixels one reference pixel takes, from the current screen size and the
 * canvas's reference resolution.
 */
#include "platform/render/Canvas.h"

#include "platform/core/Engine.h"

#include <cmath>

namespace Platform {

void Canvas::DescribeFields(FieldList<Canvas>& f) {
    f.Add("referenceResolution", &Canvas::referenceResolution);
    f.Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Add("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleFactor() const {
    const Input& input = engine().input();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float byWidth = static_cast<float>(input.screenWidth()) / referenceResolution.x;
    const float byHeight = static_cast<float>(input.screenHeight()) / referenceResolution.y;
    // Blending in log space keeps the result between the two for any screen.
    const float t = Math::Clamp01(matchWidthOrHeight);
    // A 2160 x 1920 screen on the default reference gives 2 by width and 1 by height; an even
    // blend is their geometric mean, about 1.41.
    return std::exp(std::log(byWidth) * (1.0f - t) + std::log(byHeight) * t);
}

}  // namespace Platform
