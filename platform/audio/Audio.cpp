/*
 * Keeps the main thread's view of sound and mirrors it to the mixer as commands while one is open.
 * Requests pass through Send, which first syncs the source's settings, and Flush picks up changes
 * made without a request. Without a mixer commands vanish in Push, but volumes, groups and the
 * play log are still kept, and OpenMixer replays what a new mixer needs. Sources are held as plain
 * pointers, so each must be removed before it dies.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/services/Preferences.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Platform {

const char* PlayKindName(PlayKind kind) {
    switch (kind) {
        case PlayKind::Play:
            return "play";
        case PlayKind::OneShot:
            return "oneShot";
        case PlayKind::Pause:
            return "pause";
        case PlayKind::UnPause:
            return "unPause";
        case PlayKind::Stop:
            return "stop";
    }
    return "unknown";
}

namespace {

// Letters are upper-cased and anything but letters and digits becomes an underscore: "UI Clicks"
// gives AUDIO_VOLUME_UI_CLICKS. Names that differ just in case or punctuation therefore share one
// stored volume.
std::string GroupKey(const std::string& group) {
    std::string key = Audio::GROUP_VOLUME_PREFIX;
    for (char c : group) key += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_';
    return key;
}

// NaN needs its own test because std::clamp would hand it through unchanged.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// Entry 0 stands for no group at full volume, which keeps groups_ and groupVolumes_ parallel from
// the start.
Audio::Audio(std::size_t logCapacity) : logCapacity_(logCapacity), groups_{""}, groupVolumes_{1.0f} {}

// Defined here, where Mixer is a complete type, as the unique_ptr needs for deleting it.
Audio::~Audio() = default;

void Audio::SetListenerVolume(float volume) {
    listenerVolume_ = Clamp01(volume);
    MixerCommand c;
    c.type = MixerCommand::Type::Listener;
    c.volume = listenerVolume_;
    Push(c);
}

// Registers a group on first use and gives it the next index, which then stays fixed. Its volume
// comes from the preferences: a stored 35 gives 0.35, 150 is clamped to 1, and nothing stored
// means 100.
std::uint8_t Audio::GroupIndex(const std::string& group) {
    if (group.empty()) return 0;
    for (std::size_t i = 1; i < groups_.size(); ++i) {
        if (groups_[i] == group) return static_cast<std::uint8_t>(i);
    }
    // Past the mixer's groups, a source plays ungrouped.
    if (groups_.size() >= Mixer::MAX_GROUPS) return 0;
    groups_.push_back(group);
    const int percent = preferences_ ? preferences_->GetInt(GroupKey(group), 100) : 100;
    groupVolumes_.push_back(Clamp01(static_cast<float>(percent) / 100.0f));
    const auto index = static_cast<std::uint8_t>(groups_.size() - 1);
    MixerCommand c;
    c.type = MixerCommand::Type::GroupVolume;
    c.group = index;
    c.volume = groupVolumes_.back();
    Push(c);
    return index;
}

// Asking is enough to register the group. With no room left for it, the answer is the volume of
// entry 0, which is 1.
float Audio::groupVolume(const std::string& group) { return groupVolumes_[GroupIndex(group)]; }

void Audio::SetGroupVolume(const std::string& group, float volume) {
    const std::uint8_t index = GroupIndex(group);
    // Index 0 is shared by all ungrouped sources, so its volume is never changed.
    if (index == 0) return;
    groupVolumes_[index] = Clamp01(volume);
    // Stored as a whole percentage: 0.256 is saved as 26 and comes back as 0.26 in a later run,
    // while the exact value is used until then.
    if (preferences_)
        preferences_->SetInt(GroupKey(group), static_cast<int>(std::lround(groupVolumes_[index] * 100.0f)));
    MixerCommand c;
    c.type = MixerCommand::Type::GroupVolume;
    c.group = index;
    c.volume = groupVolumes_[index];
    Push(c);
}

Mixer& Audio::OpenMixer() {
    if (mixer_) return *mixer_;
    mixer_ = std::make_unique<Mixer>(clips_.clips());
    // Goes out only because mixer_ is already set; Push would discard it earlier.
    SetListenerVolume(listenerVolume_);
    for (std::size_t i = 1; i < groups_.size(); ++i) {
        MixerCommand c;
        c.type = MixerCommand::Type::GroupVolume;
        c.group = static_cast<std::uint8_t>(i);
        c.volume = groupVolumes_[i];
        Push(c);
    }
    for (AudioSource* source : sources_) {
        // Whatever was sent before is unknown to the new mixer. Sources that are not playing get
        // their settings at the next Flush.
        source->sentValid_ = false;
        if (source->mainPlaying_) Send(*source, MixerCommand::Type::Play, source->main_.clip, 1.0f);
    }
    return *mixer_;
}

void Audio::CloseMixer() { mixer_.reset(); }

// Having no mixer is normal and not counted; a refusal by a full queue is.
void Audio::Push(const MixerCommand& command) {
    if (mixer_ && !mixer_->Push(command)) ++droppedCommands_;
}

void Audio::SyncSettings(AudioSource& source) {
    MixerCommand c;
    c.type = MixerCommand::Type::SourceState;
    c.source = source.mixerId_;
    c.volume = source.ClampedVolume();
    c.pitch = source.pitch;
    c.loop = source.loop;
    c.mute = source.mute;
    c.group = GroupIndex(source.outputAudioMixerGroup);
    // Comparing with the last settings sent keeps unchanged sources from filling the queue each
    // frame.
    const bool same = source.sentValid_ && source.sent_.volume == c.volume && source.sent_.pitch == c.pitch &&
                      source.sent_.loop == c.loop && source.sent_.mute == c.mute && source.sent_.group == c.group;
    if (same || !mixer_) return;
    source.sent_ = c;
    source.sentValid_ = true;
    Push(c);
}

void Audio::Send(AudioSource& source, MixerCommand::Type type, const AudioClip& clip, float volumeScale) {
    if (!mixer_) return;
    // The settings go first so that the sound starts with the right volume, pitch and group. The
    // command's own volume carries just the scale.
    SyncSettings(source);
    MixerCommand c;
    c.type = type;
    c.source = source.mixerId_;
    c.clip = clips_.IdOf(clip.name);
    c.volume = volumeScale;
    c.length = clip.length;
    Push(c);
}

void Audio::Flush() {
    if (!mixer_) return;
    for (AudioSource* source : sources_) SyncSettings(*source);
}

void Audio::Record(PlayRecord record) {
    // With no capacity the log is empty, and the pop_front below would be undefined on an empty
    // deque.
    if (logCapacity_ == 0) {
        ++dropped_;
        return;
    }
    if (playLog_.size() >= logCapacity_) {
        playLog_.pop_front();
        ++dropped_;
    }
    playLog_.push_back(std::move(record));
}

// Sources must not be added or removed during this loop, since that would invalidate its iteration
// over sources_.
void Audio::Advance(float deltaTime) {
    for (AudioSource* source : sources_) source->Advance(deltaTime);
}

void Audio::Add(AudioSource& source) {
    // Adding a source twice would give it a second id and lose the first.
    if (std::find(sources_.begin(), sources_.end(), &source) != sources_.end()) return;
    sources_.push_back(&source);
    if (!freeIds_.empty()) {
        source.mixerId_ = freeIds_.back();
        freeIds_.pop_back();
    } else {
        source.mixerId_ = nextId_++;
    }
    // The id may have belonged to another source, so the settings must be sent afresh.
    source.sentValid_ = false;
}

void Audio::Remove(AudioSource& source) {
    const auto it = std::find(sources_.begin(), sources_.end(), &source);
    // Ignoring an unregistered source also keeps a second removal from putting the same id on the
    // free list twice.
    if (it == sources_.end()) return;
    sources_.erase(it);
    MixerCommand c;
    c.type = MixerCommand::Type::Release;
    c.source = source.mixerId_;
    Push(c);
    // The release is queued before any later use of the id, so the mixer
    // never mixes the old source's voices into the new one.
    freeIds_.push_back(source.mixerId_);
}

}  // namespace Platform
