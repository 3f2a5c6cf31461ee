#pragma once
// The engine's audio service on the main thread: the listener's volume, the
// output groups and their volumes, the clip library, the sources and a record
// of every request made of them.
//
// Sources keep their own time, advanced once per engine frame, so "is it
// still playing?" is answered by the game's clock, the same with or without a
// speaker, and the play log says what was asked for. What is heard comes from
// the Mixer, once a backend opens one: from then on every request and every
// change of a source's settings goes to it as a command through its queue.
// That is all the main thread does for sound; the mixing, and the rendering
// of clips, happen on the audio side.
//
// Output groups ("Music", "Effects", ...) are named by the sources; each has
// a volume, 0 to 1, kept in the preferences under AUDIO_VOLUME_<GROUP> as a
// percentage, so a player who turns the music down finds it down next time.

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/MixerCommand.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Platform {

class AudioSource;
class Mixer;
class Preferences;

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

    static constexpr const char* GROUP_VOLUME_PREFIX = "AUDIO_VOLUME_";

    explicit Audio(std::size_t logCapacity = DEFAULT_LOG_CAPACITY);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The global listener volume, 0 to 1: 0 silences every source at once.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

    // Volume of an output group, 0 to 1 (1 for a group never set).
    float groupVolume(const std::string& group);
    void SetGroupVolume(const std::string& group, float volume);
    // The groups named so far, by the mixer's index ("" for index 0, no group).
    const std::vector<std::string>& groupNames() const { return groups_; }
    // Where group volumes are kept; the engine gives its preferences.
    void UsePreferences(Preferences* preferences) { preferences_ = preferences; }

    // The mixer, made from the clip library as it is now. A backend opens it
    // once, before it pulls samples from another thread; from then on the
    // main thread only queues commands for it. Sources already playing are
    // started on it from their beginning.
    Mixer& OpenMixer();
    // Only once no thread uses the mixer any more (the device is closed, or
    // never opened): playback goes on silently.
    void CloseMixer();
    Mixer* mixer() { return mixer_.get(); }
    // Commands the mixer's full queue refused.
    std::size_t droppedCommands() const { return droppedCommands_; }
    // Sends each source's changed settings (fades, mutes) to the mixer; the
    // engine calls it at the end of every frame.
    void Flush();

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
    // The request, after the source's latest settings.
    void Send(AudioSource& source, MixerCommand::Type type, const AudioClip& clip, float volumeScale);
    void SyncSettings(AudioSource& source);
    void Push(const MixerCommand& command);
    std::uint8_t GroupIndex(const std::string& group);

    AudioClipLibrary clips_;
    std::vector<AudioSource*> sources_;
    std::deque<PlayRecord> playLog_;
    std::set<std::string> unknownSounds_;
    std::size_t logCapacity_;
    std::size_t dropped_ = 0;
    float listenerVolume_ = 1.0f;
    std::unique_ptr<Mixer> mixer_;
    std::size_t droppedCommands_ = 0;
    Preferences* preferences_ = nullptr;
    std::vector<std::string> groups_;  // index 0: no group
    std::vector<float> groupVolumes_;
    std::vector<std::uint16_t> freeIds_;
    std::uint16_t nextId_ = 0;
};

}  // namespace Platform
