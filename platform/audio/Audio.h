#pragma once
// The engine's audio service: the listener's volume, the clip library, the
// sources that are playing and a record of every request made of them.
//
// There is no sound output yet. Sources keep their own time, advanced once per
// engine frame, so "is it still playing?" is answered exactly as it would be
// with a speaker attached, and the play log says what would have been heard.

#include "platform/audio/AudioClipLibrary.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace Platform {

class AudioSource;

enum class PlayKind { Play, OneShot, Pause, UnPause, Stop };
const char* PlayKindName(PlayKind kind);

struct PlayRecord {
    std::int64_t frame = 0;
    // What the source plays for (its label), or the clip's name if unlabelled.
    std::string name;
    std::string clip;
    // The source's volume, times the scale for a one-shot; the listener's
    // volume and muting are not applied.
    float volume = 0.0f;
    float pitch = 1.0f;
    PlayKind kind = PlayKind::Play;
};

class Audio {
public:
    // A runaway caller must not eat memory: past this many records the oldest go.
    static constexpr std::size_t DEFAULT_LOG_CAPACITY = 10000;

    explicit Audio(std::size_t logCapacity = DEFAULT_LOG_CAPACITY) : logCapacity_(logCapacity) {}
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The global listener volume, 0 to 1: 0 silences every source at once.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

    AudioClipLibrary& clips() { return clips_; }
    const AudioClipLibrary& clips() const { return clips_; }

    const std::deque<PlayRecord>& playLog() const { return playLog_; }
    std::size_t droppedPlayRecords() const { return dropped_; }
    void Record(PlayRecord record);

    // Names the game asked to play that no sound of it has. The game stays
    // silent for them; this is where they can still be found.
    void ReportUnknownSound(const std::string& name) { unknownSounds_.insert(name); }
    const std::set<std::string>& unknownSounds() const { return unknownSounds_; }

    // Moves every source's time on; the engine calls it once per frame.
    void Advance(float deltaTime);
    const std::vector<AudioSource*>& sources() const { return sources_; }

private:
    friend class AudioSource;
    void Add(AudioSource& source);
    void Remove(AudioSource& source);

    AudioClipLibrary clips_;
    std::vector<AudioSource*> sources_;
    std::deque<PlayRecord> playLog_;
    std::set<std::string> unknownSounds_;
    std::size_t logCapacity_;
    std::size_t dropped_ = 0;
    float listenerVolume_ = 1.0f;
};

}  // namespace Platform
