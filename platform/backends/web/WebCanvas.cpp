#include "platform/backends/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace {

// The insets come from a hidden probe whose padding is the CSS env() values
// (see index.html); they are 0 where the browser has none.
// clang-format off
EM_JS(double, plenara_web_safe_inset, (int side), {
    var probe = document.getElementById('safe-area-probe');
    if (!probe) return 0;
    var style = getComputedStyle(probe);
    var value = [ style.paddingLeft, style.paddingRight, style.paddingTop, style.paddingBottom ][side];
    return parseFloat(value) || 0;
});
// clang-format on

}  // namespace

namespace Platform::Web {

namespace {

// Phones report up to 4; RenderScale keeps the drawing buffer at 2 or below.
constexpr double MAX_PIXEL_RATIO = 4.0;

}  // namespace

bool WebCanvas::Update() {
    double cssW = 0.0;
    double cssH = 0.0;
    emscripten_get_element_css_size(selector_, &cssW, &cssH);
    const double dpr = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, MAX_PIXEL_RATIO);
    if (cssW == cssWidth_ && cssH == cssHeight_ && dpr == devicePixelRatio_ && renderScale_ == appliedScale_ &&
        width_ > 0) {
        return false;
    }
    cssWidth_ = cssW;
    cssHeight_ = cssH;
    devicePixelRatio_ = dpr;
    appliedScale_ = renderScale_;
    const double scale = std::min(dpr, static_cast<double>(renderScale_));
    width_ = std::max(1, static_cast<int>(std::lround(cssW * scale)));
    height_ = std::max(1, static_cast<int>(std::lround(cssH * scale)));
    ratio_ = cssW > 0.0 ? static_cast<float>(width_ / cssW) : 1.0f;
    emscripten_set_canvas_element_size(selector_, width_, height_);
    ReadSafeInsets();
    return true;
}

void WebCanvas::ReadSafeInsets() {
    const auto side = [this](int which) { return static_cast<float>(plenara_web_safe_inset(which)) * ratio_; };
    insets_.left = side(0);
    insets_.right = side(1);
    insets_.top = side(2);
    insets_.bottom = side(3);
}

Vector2 WebCanvas::FromCss(double x, double y) const {
    const auto r = static_cast<double>(ratio_);
    return {static_cast<float>(x * r), static_cast<float>(static_cast<double>(height_) - y * r)};
}

}  // namespace Platform::Web
