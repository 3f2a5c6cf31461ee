/*
 * Renders into renderbuffers instead of a window and copies the result into an image in main
 * memory. Create builds the drawing framebuffer and, when multisampling, a second single-sample
 * one. Read first resolves into that second framebuffer if it exists, then fetches the pixels and
 * flips them. Create and Read both finish with framebuffer 0 bound, so drawing here needs its
 * framebuffer bound again.
 */
#include "platform/backends/gles3/GlesOffscreenTarget.h"

#include <algorithm>
#include <cstring>

namespace Platform::Gles {

namespace {

// Leaves the new buffer bound; the caller attaches it and owns it.
GLuint MakeRenderbuffer(const Api& gl, GLenum format, int width, int height, int samples) {
    GLuint buffer = 0;
    gl.GenRenderbuffers(1, &buffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 1) {
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    } else {
        gl.RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
    return buffer;
}

}  // namespace

std::string OffscreenTarget::Create(int width, int height, int samples) {
    // Frees any earlier buffers, so Create can be called again for a new size.
    Release();
    if (width < 1 || height < 1) return "the frame size must be at least 1x1";
    GLint maxSamples = 0;
    gl_.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    width_ = width;
    height_ = height;
    // Asking for 8 samples where the limit is 4 gives 4, and 0 gives 1. The inner max keeps the
    // range valid if the limit reads as 0.
    samples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));

    gl_.GenFramebuffers(1, &drawFramebuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    colorBuffer_ = MakeRenderbuffer(gl_, GL_RGBA8, width, height, samples_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    depthBuffer_ = MakeRenderbuffer(gl_, GL_DEPTH_COMPONENT24, width, height, samples_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    // Release copes with a half-built target because it skips names that are still 0.
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        return "the offscreen framebuffer is incomplete";
    }
    if (samples_ > 1) {
        gl_.GenFramebuffers(1, &resolveFramebuffer_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        resolveBuffer_ = MakeRenderbuffer(gl_, GL_RGBA8, width, height, 1);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveBuffer_);
        if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Release();
            return "the resolve framebuffer is incomplete";
        }
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return {};
}

void OffscreenTarget::Read(RgbaImage& out) {
    GLuint source = drawFramebuffer_;
    // GL cannot read pixels straight from a multisampled framebuffer, so the samples are first
    // averaged into the resolve buffer. Such a blit needs equal source and destination rectangles.
    if (resolveFramebuffer_) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveFramebuffer_;
    }
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    gl_.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    out.width = width_;
    out.height = height_;
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
    gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    out.pixels.resize(bottomUp.size());
    // GL returns the bottom row first, while the image starts at the top: with height 3, row 0
    // comes from row 2.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height_ - 1 - y) * row, row);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OffscreenTarget::Release() {
    if (drawFramebuffer_) gl_.DeleteFramebuffers(1, &drawFramebuffer_);
    if (resolveFramebuffer_) gl_.DeleteFramebuffers(1, &resolveFramebuffer_);
    if (colorBuffer_) gl_.DeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) gl_.DeleteRenderbuffers(1, &depthBuffer_);
    if (resolveBuffer_) gl_.DeleteRenderbuffers(1, &resolveBuffer_);
    // Zeroing the names makes a second Release harmless and tells Read that there is no resolve
    // step.
    drawFramebuffer_ = resolveFramebuffer_ = colorBuffer_ = depthBuffer_ = resolveBuffer_ = 0;
}

}  // namespace Platform::Gles
