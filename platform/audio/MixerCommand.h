#pragma once
// What the main thread tells the mixer. Small and trivially copyable, so it
// crosses the thread boundary through the lock-free queue by value; clips and
// groups travel as indexes, never as strings.

#include <cstdint>

namespace Platform {

struct MixerCommand {
    enum class Type : std::uint8_t {
        SourceState,  // volume, pitch, loop, mute and group of a source
        Play,         // (re)start the source's main clip
        OneShot,      // one more overlapping play of a clip, volume = its scale
        Pause,
        UnPause,
        Stop,
        Release,      // the source is gone; its id may come back for another
        Listener,     // volume = the listener's volume
        GroupVolume,  // group, volume
    };

    Type type = Type::SourceState;
    std::uint8_t group = 0;
    bool loop = false;
    bool mute = false;
    std::uint16_t source = 0;
    std::int32_t clip = -1;
    float volume = 1.0f;
    float pitch = 1.0f;
    // Play and OneShot: seconds of the clip to play (0: all of it).
    float length = 0.0f;
};

}  // namespace Platform
