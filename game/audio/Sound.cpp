/*
 * Turns a sound's settings into calls on its audio source. CreateAudioSource copies the settings
 * over once; after that Play varies pitch, volume and clip for each request, starting from the
 * stored defaults, so the deviations never add up. Operations on a sound without a source do
 * nothing.
 */
#include "game/audio/Sound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

#include <algorithm>

namespace Plenara {

void Sound::DescribeFields(Platform::RecordFieldList<Sound>& f) {
    f.Add("name", &Sound::name);
    f.Add("clip", &Sound::clip);
    f.Add("clipArray", &Sound::clipArray);
    f.Add("volume", &Sound::volume);
    f.Add("randomizeVolume", &Sound::randomizeVolume);
    f.Add("pitch", &Sound::pitch);
    f.Add("randomizePitch", &Sound::randomizePitch);
    f.Add("loop", &Sound::loop);
    f.Add("mute", &Sound::mute);
    f.Add("solo", &Sound::solo);
    f.Add("onPlay", &Sound::onPlay);
    f.Add("nextOneWillBe", &Sound::nextOneWillBe);
    f.Add("outputAudioMixerGroup", &Sound::outputAudioMixerGroup);
}

void Sound::CreateAudioSource(Platform::Component& target) {
    source = target.gameObject().AddComponent<Platform::AudioSource>();
    source->clip = clip;
    source->volume = volume;
    source->pitch = pitch;
    source->loop = loop;
    source->mute = mute;
    source->outputAudioMixerGroup = outputAudioMixerGroup;
    // The source must stay silent until Play is called.
    source->playOnAwake = false;
    source->label = name;
}

void Sound::Play() {
    if (!source) return;
    Platform::Random& random = source->engine().random();
    // With pitch 1 and randomizePitch 0.2 the result lies between 0.8 and 1.2; the clamp matters
    // only for wide settings.
    source->pitch = std::clamp(pitch + random.Range(-randomizePitch, randomizePitch), MIN_PITCH, MAX_PITCH);
    const float cutVolume = std::clamp(volume + random.Range(-randomizeVolume, randomizeVolume), 0.0f, 1.0f);
    switch (onPlay) {
        case PlayMode::Play:
            // This mode leaves the source's volume alone, so the 0 that a fade in sets just before
            // Play still holds.
            source->clip = GetAudioClip();
            source->Play();
            return;
        case PlayMode::PlayOneShot: {
            const Platform::AudioClip oneShot = GetAudioClip();
            // The deviation only lowers the volume here: randomizeVolume 0.3 gives a factor
            // between 0.7 and 1.
            source->PlayOneShot(oneShot, random.Range(1.0f - randomizeVolume, 1.0f));
            return;
        }
        case PlayMode::CutNew:
            if (source->isPlaying()) return;
            [[fallthrough]];
        case PlayMode::CutOld:
            // Without variants the source keeps the clip it was given when it was made.
            if (!clipArray.empty()) source->clip = GetAudioClip();
            source->volume = cutVolume;
            source->Play();
            return;
    }
}

void Sound::Stop() {
    if (source) source->Stop();
}

void Sound::Pause() {
    if (source) source->Pause();
}

void Sound::SetVolume(float value) {
    if (source) source->volume = value;
}

void Sound::SetToDefaultVolume() { SetVolume(volume); }

void Sound::MuteSourceIfSolo() {
    // A solo sound keeps its own mute setting, so one that is both solo and mute stays silent.
    if (source) source->mute = solo ? mute : true;
}

void Sound::UnMuteSource() {
    if (source) source->mute = mute;
}

bool Sound::IsPlaying() const { return source && source->isPlaying(); }

Platform::AudioClip Sound::GetAudioClip() {
    if (clipArray.empty()) return clip;
    // Without a source there is no engine to draw from; the first variant is a fair answer.
    const int index = source ? NextVariantIndex(source->engine().random()) : 0;
    previouslyPlayedIndex = index;
    return clipArray[static_cast<std::size_t>(index)];
}

int Sound::NextVariantIndex(Platform::Random& random) const {
    const int count = static_cast<int>(clipArray.size());
    switch (nextOneWillBe) {
        case NextOneWillBe::Random:
            return random.Range(0, count);
        case NextOneWillBe::RandomButNotSameAsPrevious: {
            // With a single variant the loop below could never find a different index.
            if (count < 2) return 0;
            // Before the first play this is -1, which matches no variant, so the first draw is
            // accepted. Later a repeat is drawn again: after variant 2 of three, only 0 or 1 ends
            // the loop.
            int index = previouslyPlayedIndex;
            while (index == previouslyPlayedIndex) index = random.Range(0, count);
            return index;
        }
        case NextOneWillBe::NextOneInOrder:
            return count >= 2 ? 1 : 0;
    }
    return 0;
}

}  // namespace Plenara
