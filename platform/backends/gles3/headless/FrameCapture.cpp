/*
 * Ties a surfaceless context, the loaded GL functions, the renderer and an offscreen target into
 * one object that draws frames and reads them back. Create builds them in that order, each needing
 * the ones before it, and drawing passes the target's size and framebuffer to the renderer.
 */
#include "platform/backends/gles3/headless/FrameCapture.h"

#include "platform/backends/gles3/headless/PngFile.h"

namespace Platform::Gles {

std::unique_ptr<FrameCapture> FrameCapture::Create(int width, int height, std::string& error, int samples) {
    // Allocated before anything else because the renderer keeps a reference to gl_, which must not
    // move. An early return destroys the partly built object, and the destructor copes with the
    // parts that are still null.
    std::unique_ptr<FrameCapture> capture(new FrameCapture());
    capture->context_ = EglSurfaceless::Create(error);
    if (!capture->context_) return nullptr;
    if (std::string missing = capture->gl_.Load(&EglSurfaceless::GetProcAddress); !missing.empty()) {
        error = "the GL context lacks " + missing;
        return nullptr;
    }
    capture->renderer_ = std::make_unique<GlesRenderer>(capture->gl_);
    if (std::string err = capture->renderer_->Init(); !err.empty()) {
        error = err;
        return nullptr;
    }
    capture->samples_ = samples;
    capture->target_ = std::make_unique<OffscreenTarget>(capture->gl_);
    if (std::string err = capture->target_->Create(width, height, samples); !err.empty()) {
        error = err;
        return nullptr;
    }
    return capture;
}

FrameCapture::~FrameCapture() {
    // GL objects go while their context is still current.
    if (context_) context_->MakeCurrent();
    // Both are dropped here, ahead of the members' own destruction, which ends the context.
    target_.reset();
    renderer_.reset();
}

void FrameCapture::Render(Engine& engine) { renderer_->Render(engine, width(), height(), target_->framebuffer()); }

void FrameCapture::RenderClearOnly(const Color& color) {
    renderer_->RenderClearOnly(color, width(), height(), target_->framebuffer());
}

void FrameCapture::Finish() { gl_.Finish(); }

void FrameCapture::Read(RgbaImage& out) { target_->Read(out); }

std::string FrameCapture::SavePng(Engine& engine, const std::filesystem::path& path) {
    Render(engine);
    RgbaImage image;
    Read(image);
    return WritePng(path, image);
}

// Uses the sample count given to Create, so only the size changes.
std::string FrameCapture::Resize(int width, int height) { return target_->Create(width, height, samples_); }

}  // namespace Platform::Gles
