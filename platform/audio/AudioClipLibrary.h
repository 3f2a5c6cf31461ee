#pragma once
// Where the clips that sources play come from. Scene data and code name a
// clip (and may give its length); the library turns that reference into the
// clip itself. For now every name gives a silent clip of the length asked
// for, or of DEFAULT_LENGTH when none was given: playback, timing and the
// play log work the same, only nothing is heard. Making real sound from the
// names belongs here too, behind the same call.

#include "platform/audio/AudioClip.h"

#include <string>

namespace Platform {

class AudioClipLibrary {
public:
    static constexpr float DEFAULT_LENGTH = 1.0f;

    // An empty reference gives an empty clip (nothing to play).
    AudioClip Resolve(const AudioClip& reference) const;
    AudioClip Get(const std::string& name, float length = 0.0f) const { return Resolve(AudioClip{name, length}); }
};

}  // namespace Platform
