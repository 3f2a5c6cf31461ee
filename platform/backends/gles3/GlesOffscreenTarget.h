#pragma once
// A framebuffer of its own to draw into without a window, optionally
// multisampled, and the pixels read back from it.

#include "platform/backends/gles3/GlesApi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Gles {

// RGBA, 8 bits a channel, the top row first (as image files store them).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // x from the left, y from the top.
    const std::uint8_t* At(int x, int y) const {
        return pixels.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

class OffscreenTarget {
public:
    explicit OffscreenTarget(const Api& gl) : gl_(gl) {}
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    ~OffscreenTarget() { Release(); }

    // Makes (or remakes) the buffers. Returns "" or why it cannot.
    [[nodiscard]] std::string Create(int width, int height, int samples);
    GLuint framebuffer() const { return drawFramebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Resolves the samples and reads the colour buffer back.
    void Read(RgbaImage& out);

private:
    void Release();

    const Api& gl_;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    GLuint drawFramebuffer_ = 0;
    GLuint resolveFramebuffer_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint depthBuffer_ = 0;
    GLuint resolveBuffer_ = 0;
};

}  // namespace Platform::Gles
