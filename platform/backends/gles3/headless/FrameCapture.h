#pragma once
// Frames of the engine's scene rendered without a display, to pixels or to
// PNG files: a surfaceless GL context, the renderer and an offscreen target.

#include "platform/backends/gles3/GlesApi.h"
#include "platform/backends/gles3/GlesOffscreenTarget.h"
#include "platform/backends/gles3/GlesRenderer.h"
#include "platform/backends/gles3/headless/EglSurfaceless.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Platform {
class Engine;
}

namespace Platform::Gles {

class FrameCapture {
public:
    static constexpr int DEFAULT_SAMPLES = 4;

    // Null with `error` saying why when no GL can be had here.
    static std::unique_ptr<FrameCapture> Create(int width, int height, std::string& error,
                                                int samples = DEFAULT_SAMPLES);
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;
    ~FrameCapture();

    // Draws the scene as it is now.
    void Render(Engine& engine);
    void RenderClearOnly(const Color& color);
    // Waits until the GPU (or the software renderer) has finished.
    void Finish();
    void Read(RgbaImage& out);
    // Render, read and write; "" or why the file could not be written.
    [[nodiscard]] std::string SavePng(Engine& engine, const std::filesystem::path& path);
    // Changes the frame size; "" or why it cannot.
    [[nodiscard]] std::string Resize(int width, int height);

    GlesRenderer& renderer() { return *renderer_; }
    int width() const { return target_->width(); }
    int height() const { return target_->height(); }

private:
    FrameCapture() = default;

    std::unique_ptr<EglSurfaceless> context_;
    Api gl_;
    std::unique_ptr<GlesRenderer> renderer_;
    std::unique_ptr<OffscreenTarget> target_;
    int samples_ = DEFAULT_SAMPLES;
};

}  // namespace Platform::Gles
