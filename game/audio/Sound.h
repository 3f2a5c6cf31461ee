#pragma once
// One named sound of the game: its settings from scene data, and the audio
// source of its own that plays it. Only the AudioManager makes sources for
// sounds; until it has (LoadSounds), every operation here does nothing.

#include "game/audio/NextOneWillBe.h"
#include "game/audio/PlayMode.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/FieldCodec.h"

#include <string>
#include <vector>

namespace Platform {
class AudioSource;
class Component;
class Random;
}  // namespace Platform

namespace Plenara {

struct Sound {
    static constexpr float MIN_PITCH = 0.1f;
    static constexpr float MAX_PITCH = 3.0f;

    std::string name;
    Platform::AudioClip clip;                    // used when clipArray is empty
    std::vector<Platform::AudioClip> clipArray;  // variants, picked by nextOneWillBe
    float volume = 1.0f;                         // default volume, 0 to 1
    float randomizeVolume = 0.0f;                // largest random deviation per play
    float pitch = 1.0f;                          // default pitch, 1 is normal speed
    float randomizePitch = 0.0f;                 // largest random deviation per play
    bool loop = false;
    bool mute = false;
    bool solo = false;
    PlayMode onPlay = PlayMode::Play;
    NextOneWillBe nextOneWillBe = NextOneWillBe::RandomButNotSameAsPrevious;
    int previouslyPlayedIndex = -1;
    std::string outputAudioMixerGroup;
    Platform::AudioSource* source = nullptr;  // made by CreateAudioSource, owned by its object

    // Every field but previouslyPlayedIndex and source comes from scene data.
    static void DescribeFields(Platform::RecordFieldList<Sound>& f);

    // Adds this sound's source to the target's object and gives it the settings.
    void CreateAudioSource(Platform::Component& target);

    // Randomises the pitch (always, even for a request the mode then ignores)
    // and plays by onPlay.
    void Play();
    void Stop();
    void Pause();
    void SetVolume(float value);
    void SetToDefaultVolume();
    void MuteSourceIfSolo();
    void UnMuteSource();
    bool IsPlaying() const;

    // The clip for the next play: clip, or a variant chosen by nextOneWillBe
    // (remembered in previouslyPlayedIndex).
    Platform::AudioClip GetAudioClip();

private:
    int NextVariantIndex(Platform::Random& random) const;
};

}  // namespace Plenara
