#include "platform/audio/AudioClipLibrary.h"

#include <cmath>

namespace Platform {

AudioClip AudioClipLibrary::Resolve(const AudioClip& reference) const {
    if (reference.empty()) return {};
    AudioClip clip = reference;
    // Every playable clip has a length, so every play ends or loops.
    if (!std::isfinite(clip.length) || clip.length <= 0.0f) clip.length = DEFAULT_LENGTH;
    return clip;
}

}  // namespace Platform
