#pragma once
// One sounding voice of the synthesizer, one sample at a time.
//
// Pitch, vibrato, duty and the filters' cutoffs move at a control rate (every
// CONTROL_FRAMES samples), the oscillator and the envelope every sample. The
// square and saw waves are band-limited (polynomial steps at their edges), so
// high notes do not fold back into harsh tones. Output starts and ends at
// silence: the envelope begins at 0 and ends at 0. The same parameters and
// seed always give the same samples, however the rendering is cut into calls.

#include "platform/audio/synth/SynthParams.h"

#include <cstdint>
#include <vector>

namespace Platform::Synth {

class SynthVoice {
public:
    static constexpr int CONTROL_FRAMES = 32;
    // The shortest attack and decay a voice gets, so no voice starts or stops
    // with a step.
    static constexpr float MIN_EDGE_SECONDS = 0.001f;

    SynthVoice(const SynthParams& params, float sampleRate, std::uint32_t seed);

    bool done() const { return frame_ >= totalFrames_; }
    std::int64_t totalFrames() const { return totalFrames_; }
    float Next();

private:
    void ResetPitch();
    void UpdateControl();
    float Oscillate();
    float EnvelopeAt(std::int64_t frame) const;
    float Filter(float x);
    float Phaser(float x);
    float NextNoise();

    SynthParams p_;
    float sampleRate_;
    std::uint32_t noiseState_;
    std::int64_t frame_ = 0;
    std::int64_t attackFrames_;
    std::int64_t sustainFrames_;
    std::int64_t decayFrames_;
    std::int64_t totalFrames_;
    std::int64_t repeatFrames_;

    // pitch
    double frequency_ = 0.0;
    double slide_ = 0.0;
    float duty_ = 0.5f;
    double phase_ = 0.0;
    double phaseStep_ = 0.0;
    double noisePhase_ = 0.0;
    float noiseValue_ = 0.0f;
    bool arpeggioDone_ = false;

    // the envelope, straight between control points
    float envelope_ = 0.0f;
    float envelopeStep_ = 0.0f;

    // filters (a state-variable low-pass and a one-pole high-pass)
    float lowpassCutoff_ = 0.0f;
    float highpassCutoff_ = 0.0f;
    float lpA1_ = 0.0f, lpA2_ = 0.0f, lpA3_ = 0.0f, lpK_ = 2.0f;
    float lpIc1_ = 0.0f, lpIc2_ = 0.0f;
    float hpG_ = 0.0f, hpState_ = 0.0f;

    // phaser
    static constexpr int PHASER_SIZE = 2048;
    std::vector<float> phaser_;  // empty when the phaser is off
    int phaserWrite_ = 0;
    float phaserDelay_ = 0.0f;
};

}  // namespace Platform::Synth
