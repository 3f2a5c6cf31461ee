#pragma once
// The page's canvas: its drawing buffer kept at CSS size x the render scale
// (devicePixelRatio, at most the scale RenderScale chooses) as the page
// resizes, the phone turns and the scale steps, and the screen's safe area
// (the CSS env(safe-area-inset-*) values) in the game's pixels.

#include "platform/input/Input.h"
#include "platform/math/Math.h"

namespace Platform::Web {

class WebCanvas {
public:
    explicit WebCanvas(const char* selector) : selector_(selector) {}

    // Reads the element's CSS size and the pixel ratio and resizes the
    // drawing buffer when they or the render scale changed. True when the
    // size changed.
    bool Update();
    // Drawing-buffer pixels per CSS pixel the canvas may use at most.
    void SetRenderScale(float scale) { renderScale_ = scale; }
    // The screen's own pixels per CSS pixel.
    double devicePixelRatio() const { return devicePixelRatio_; }

    int width() const { return width_; }
    int height() const { return height_; }
    // Drawing-buffer pixels per CSS pixel, as actually applied.
    float pixelRatio() const { return ratio_; }
    // Edges a notch, rounded corners or a home bar cover, in drawing-buffer pixels.
    const ScreenInsets& safeInsets() const { return insets_; }

    // A position relative to the canvas's top-left corner in CSS pixels, as
    // the game counts: drawing-buffer pixels from the bottom-left corner.
    Vector2 FromCss(double x, double y) const;

    const char* selector() const { return selector_; }

private:
    void ReadSafeInsets();

    const char* selector_;
    int width_ = 0;
    int height_ = 0;
    double cssWidth_ = 0.0;
    double cssHeight_ = 0.0;
    double devicePixelRatio_ = 0.0;
    float ratio_ = 1.0f;
    float renderScale_ = 2.0f;
    float appliedScale_ = 0.0f;
    ScreenInsets insets_;
};

}  // namespace Platform::Web
