/*
 * Renders a clip chunk by chunk into 16-bit samples, with rendered_ marking how far it has come;
 * RenderTo repeats RenderChunk, and Release resets everything so that a later call renders again
 * from frame 0.
 */
#include "platform/audio/ClipData.h"

#include <algorithm>
#include <cmath>

namespace Platform {

bool ClipData::RenderChunk() {
    if (complete()) return false;
    if (!renderer_) {
        renderer_ = info_.makeRenderer ? info_.makeRenderer() : nullptr;
        // Room for the whole clip at once, so later chunks don't move the samples already there.
        samples_.reserve(static_cast<std::size_t>(info_.frames * info_.channels));
    }
    const std::int64_t count = std::min(CHUNK_FRAMES, info_.frames - rendered_);
    const auto values = static_cast<std::size_t>(count * info_.channels);
    // The zeros stay as silence when there is no renderer.
    scratch_.assign(values, 0.0f);
    if (renderer_) renderer_->Render(scratch_.data(), count);
    for (float v : scratch_) {
        // Clamped before scaling, since a value beyond 1 would not fit 16 bits.
        const float clamped = std::clamp(v, -1.0f, 1.0f);
        samples_.push_back(static_cast<std::int16_t>(std::lrint(clamped * 32767.0f)));
    }
    rendered_ += count;
    if (complete()) {
        renderer_.reset();
        std::vector<float>().swap(scratch_);
    }
    return true;
}

void ClipData::Release() {
    renderer_.reset();
    // Swapping with an empty vector gives up the memory; clear() would keep the capacity.
    std::vector<std::int16_t>().swap(samples_);
    std::vector<float>().swap(scratch_);
    rendered_ = 0;
}

void ClipData::RenderTo(std::int64_t upTo) {
    while (rendered_ < std::min(upTo, info_.frames)) RenderChunk();
}

}  // namespace Platform
