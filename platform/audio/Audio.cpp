#include "platform/audio/Audio.h"

#include "platform/audio/AudioSource.h"

#include <algorithm>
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

void Audio::SetListenerVolume(float volume) {
    listenerVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void Audio::Record(PlayRecord record) {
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

void Audio::Advance(float deltaTime) {
    for (AudioSource* source : sources_) source->Advance(deltaTime);
}

void Audio::Add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void Audio::Remove(AudioSource& source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

}  // namespace Platform
