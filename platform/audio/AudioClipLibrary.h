#pragma once
// Where the clips that sources play come from. Scene data and code name a
// clip (and may give its length); the library turns that reference into the
// clip itself.
//
// Clips the library knows are made by code: sound effects from the
// synthesizer's parameter sets (a sound file, see docs/sounds.md) and music
// from songs for the sequencer. A known clip has its real length, or the
// length the reference gives if that is shorter (the clip is played only that
// far). An unknown name gives a silent clip of the length asked for, or of
// DEFAULT_LENGTH: playback, timing and the play log work the same, only
// nothing is heard.
//
// The library only describes clips; their samples are rendered on the audio
// side (ClipData), so knowing a theme costs the main thread nothing.

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRenderer.h"
#include "platform/audio/synth/Song.h"
#include "platform/audio/synth/SoundEffect.h"
#include "platform/core/Fault.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AudioClipLibrary {
public:
    static constexpr float DEFAULT_LENGTH = 1.0f;
    static constexpr int EFFECT_SAMPLE_RATE = 48000;
    // More clips than this are not a sound file we wrote.
    static constexpr std::size_t MAX_CLIPS = 1024;

    // An empty reference gives an empty clip (nothing to play).
    AudioClip Resolve(const AudioClip& reference) const;
    AudioClip Get(const std::string& name, float length = 0.0f) const { return Resolve(AudioClip{name, length}); }

    // Adds (or replaces) a clip by name; "" or why not.
    std::string Register(ClipInfo info);
    std::string RegisterEffect(const Synth::SoundEffect& effect);
    std::string RegisterSong(const std::string& name, Synth::Song song);
    // Reads a sound file and registers each of its effects; no fault, or what
    // is wrong in the file, in which case nothing of it is registered.
    Fault LoadSoundFile(const std::filesystem::path& file);

    // The clip's index in clips(), or -1 for a name the library does not make.
    int IdOf(const std::string& name) const;
    const std::vector<ClipInfo>& clips() const { return clips_; }

private:
    std::vector<ClipInfo> clips_;
    std::map<std::string, int> ids_;
};

}  // namespace Platform
