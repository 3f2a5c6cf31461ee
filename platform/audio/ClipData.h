#pragma once
// A clip's samples on the audio side, 16-bit and interleaved, rendered on
// demand: the mixer asks for the frames a voice is about to read, and spends
// spare time rendering ahead. A long theme thus costs nothing at start and
// is ready long before it is needed; a second play reads what is there.

#include "platform/audio/ClipRenderer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class ClipData {
public:
    static constexpr std::int64_t CHUNK_FRAMES = 4096;

    explicit ClipData(ClipInfo info) : info_(std::move(info)) {}

    const ClipInfo& info() const { return info_; }
    std::int64_t frames() const { return info_.frames; }
    int channels() const { return info_.channels; }
    std::int64_t rendered() const { return rendered_; }
    bool complete() const { return rendered_ >= info_.frames; }

    // Renders until at least `upTo` frames (capped at the end) exist.
    void RenderTo(std::int64_t upTo);
    // Renders at most one more chunk; false when the clip was complete.
    bool RenderChunk();

    // Gives the samples back; the next RenderTo starts from the beginning.
    void Release();

    const std::int16_t* samples() const { return samples_.data(); }
    std::size_t bytes() const { return samples_.capacity() * sizeof(std::int16_t); }

private:
    ClipInfo info_;
    std::unique_ptr<ClipRenderer> renderer_;
    std::vector<std::int16_t> samples_;
    std::vector<float> scratch_;
    std::int64_t rendered_ = 0;
};

}  // namespace Platform
