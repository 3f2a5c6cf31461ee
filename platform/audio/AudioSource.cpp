/*
 * Keeps a source's playback state on the engine side: which clips it plays, how far each has come
 * and whether it is paused. Play, PlayOneShot, Pause, UnPause and Stop change that state, write to
 * the play log and send mixer commands, while Advance moves the positions by frame time. The
 * positions are counted here and not read back from the mixer, so isPlaying and time follow engine
 * frames. Awake must come first, since nothing starts until registered_ is set.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void AudioSource::DescribeFields(FieldList<AudioSource>& f) {
    f.Add("clip", &AudioSource::clip);
    f.Add("volume", &AudioSource::volume);
    f.Add("pitch", &AudioSource::pitch);
    f.Add("loop", &AudioSource::loop);
    f.Add("mute", &AudioSource::mute);
    f.Add("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
    f.Add("playOnAwake", &AudioSource::playOnAwake);
    f.Add("label", &AudioSource::label);
}

void AudioSource::Awake() {
    engine().audio().Add(*this);
    registered_ = true;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // A paused source still counts as playing here, so its pause is ended too; an idle one adds no
    // Stop to the log.
    if (mainPlaying_ || !oneShots_.empty()) Stop();
}

void AudioSource::OnDestroy() {
    if (registered_) engine().audio().Remove(*this);
    registered_ = false;
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    const AudioClip resolved = engine().audio().clips().Resolve(clip);
    if (resolved.empty()) return;
    // The resolved copy is kept, so changing the clip field later does not affect what is playing.
    // An empty clip has already returned, leaving current playback as it was.
    main_ = Voice{resolved, 0.0};
    mainPlaying_ = true;
    paused_ = false;
    Record(PlayKind::Play, resolved, 1.0f);
    engine().audio().Send(*this, MixerCommand::Type::Play, resolved, 1.0f);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!CanPlay()) return;
    const AudioClip resolved = engine().audio().clips().Resolve(oneShot);
    if (resolved.empty()) return;
    // New one-shots go to the back, so the front is the oldest: the 33rd pushes out the first.
    if (oneShots_.size() >= MAX_ONE_SHOTS) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back(Voice{resolved, 0.0});
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    Record(PlayKind::OneShot, resolved, scale);
    engine().audio().Send(*this, MixerCommand::Type::OneShot, resolved, scale);
}

void AudioSource::Pause() {
    // Only a source with something to hold becomes paused; otherwise a later one-shot would wait
    // for an UnPause. The call is logged either way.
    if (mainPlaying_ || !oneShots_.empty()) paused_ = true;
    Record(PlayKind::Pause, main_.clip, 1.0f);
    if (paused_) engine().audio().Send(*this, MixerCommand::Type::Pause, {}, 1.0f);
}

void AudioSource::UnPause() {
    paused_ = false;
    Record(PlayKind::UnPause, main_.clip, 1.0f);
    engine().audio().Send(*this, MixerCommand::Type::UnPause, {}, 1.0f);
}

void AudioSource::Stop() {
    // Taken before the reset, so the log can still name the clip.
    const AudioClip stopped = main_.clip;
    main_ = Voice{};
    mainPlaying_ = false;
    oneShots_.clear();
    paused_ = false;
    Record(PlayKind::Stop, stopped, 1.0f);
    engine().audio().Send(*this, MixerCommand::Type::Stop, {}, 1.0f);
}

// Only a source the engine advances may start, or it would never end.
bool AudioSource::CanPlay() const { return registered_ && isActiveAndEnabled(); }

bool AudioSource::isPlaying() const { return !paused_ && (mainPlaying_ || !oneShots_.empty()); }

void AudioSource::Advance(float deltaTime) {
    // The negated comparisons turn away NaN too, which would otherwise stick in the positions.
    if (paused_ || !(pitch > 0.0f) || !(deltaTime > 0.0f)) return;
    // Clip time: a frame of 0.02 s at pitch 1.5 moves 0.03 s.
    const double step = static_cast<double>(deltaTime) * static_cast<double>(pitch);
    if (mainPlaying_) {
        main_.position += step;
        const auto length = static_cast<double>(main_.clip.length);
        if (main_.position >= length) {
            if (loop) {
                // fmod keeps the overshoot (1.05 s into a 1 s clip becomes 0.05) and copes with a
                // step longer than the clip. It needs a length above 0, which Resolve provides.
                main_.position = std::fmod(main_.position, length);
            } else {
                main_ = Voice{};
                mainPlaying_ = false;
            }
        }
    }
    for (Voice& voice : oneShots_) voice.position += step;
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const Voice& v) { return v.position >= static_cast<double>(v.clip.length); }),
                    oneShots_.end());
}

float AudioSource::ClampedVolume() const { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Record(PlayKind kind, const AudioClip& what, float volumeScale) {
    PlayRecord record;
    record.frame = engine().time().frameCount();
    record.name = label.empty() ? what.name : label;
    record.clip = what.name;
    // Volume 0.5 and scale 0.8 log 0.4. Mute is not applied, so a muted source logs the volume it
    // is set to.
    record.volume = ClampedVolume() * volumeScale;
    record.pitch = pitch;
    record.kind = kind;
    engine().audio().Record(std::move(record));
}

}  // namespace Platform
