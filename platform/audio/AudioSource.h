#pragma once
// Plays clips on a scene object: one main clip (Play) and any number of
// overlapping one-shots (PlayOneShot).
//
// Time: a clip plays for its length divided by the pitch, counted in engine
// frames (the Audio service advances every source once per frame, before the
// frame's handlers run). A looping main clip plays until stopped. A pitch at
// or below 0 holds the playhead still.
//
// The rules callers rely on:
// - Play always starts the main clip from its beginning, also on a paused
//   source; it ends the pause of the whole source, so one-shots held by the
//   pause carry on. UnPause resumes a paused source where it stopped and does
//   nothing to a source that is not paused.
// - Pause holds everything the source plays, one-shots included; a one-shot
//   started while paused waits with the rest.
// - Stop ends the main clip and every one-shot, and ends a pause.
// - isPlaying is true while the main clip or any one-shot still sounds and the
//   source is not paused. Muting does not stop playback.
// - Only a created (awoken), active and enabled source plays; turning the
//   object off or disabling the source stops it.
// - Every Play, PlayOneShot, Pause, UnPause and Stop is written to the engine's
//   play log; a play without a clip does nothing and writes nothing.

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerCommand.h"
#include "platform/core/ComponentRegistry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

enum class PlayKind;

class AudioSource : public Component {
public:
    // More overlapping one-shots than this drop the oldest, as a mixer runs
    // out of voices.
    static constexpr std::size_t MAX_ONE_SHOTS = 32;

    AudioClip clip;
    float volume = 1.0f;  // 0 to 1; values outside are clamped where used
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    std::string outputAudioMixerGroup;
    bool playOnAwake = false;
    // What the source plays for, as the play log names it ("" names the clip).
    std::string label;

    static void DescribeFields(FieldList<AudioSource>& f);

    void Play();
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main clip (clip time: it runs faster at higher pitch).
    float time() const { return static_cast<float>(main_.position); }
    // The clip the main voice plays, as the library gave it (empty when idle).
    const AudioClip& playingClip() const { return main_.clip; }
    std::size_t oneShotCount() const { return oneShots_.size(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Audio;

    struct Voice {
        AudioClip clip;
        double position = 0.0;
    };

    void Advance(float deltaTime);
    bool CanPlay() const;
    void Record(PlayKind kind, const AudioClip& what, float volumeScale);
    float ClampedVolume() const;

    Voice main_;
    bool mainPlaying_ = false;
    // The mixer's name for this source, and the settings it last heard.
    std::uint16_t mixerId_ = 0;
    MixerCommand sent_;
    bool sentValid_ = false;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    bool registered_ = false;
};

}  // namespace Platform
