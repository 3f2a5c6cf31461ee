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

#include <algorithm>
#include <cmath>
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
    float lpCutoffUsed_ = -1.0f;  // the cutoffs the coefficients were made for
    float hpCutoffUsed_ = -1.0f;

    // phaser
    static constexpr int PHASER_SIZE = 2048;
    std::vector<float> phaser_;  // empty when the phaser is off
    int phaserWrite_ = 0;
    float phaserDelay_ = 0.0f;
};

// Per-sample work, inline so a song's voice loop runs without calls.

namespace Detail {

constexpr double PI = 3.14159265358979323846;

// The polynomial correction that rounds a wave's jump over one sample.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace Detail

inline float SynthVoice::NextNoise() {
    // xorshift32: cheap, and the same on every platform.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

inline float SynthVoice::Oscillate() {
    const double t = phase_;
    const double dt = std::min(phaseStep_, 0.5);
    phase_ += phaseStep_;
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    switch (p_.wave) {
        case Wave::Square: {
            const double d = static_cast<double>(duty_);
            double v = t < d ? 1.0 : -1.0;
            v += Detail::PolyBlep(t, dt);
            double t2 = t + 1.0 - d;
            if (t2 >= 1.0) t2 -= 1.0;
            v -= Detail::PolyBlep(t2, dt);
            // A narrow pulse is off-centre; taking its mean away keeps the
            // filters and the mix free of a constant offset.
            return static_cast<float>(v - (2.0 * d - 1.0));
        }
        case Wave::Saw:
            return static_cast<float>(2.0 * t - 1.0 - Detail::PolyBlep(t, dt));
        case Wave::Sine:
            return static_cast<float>(std::sin(2.0 * Detail::PI * t));
        case Wave::Triangle:
            return static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
        case Wave::Noise:
            // Held random values, 32 per period, so the pitch colours the noise.
            noisePhase_ += phaseStep_ * 32.0;
            while (noisePhase_ >= 1.0) {
                noisePhase_ -= 1.0;
                noiseValue_ = NextNoise();
            }
            return noiseValue_;
    }
    return 0.0f;
}

inline float SynthVoice::Filter(float x) {
    if (p_.lowpass > 0.0f) {
        const float v3 = x - lpIc2_;
        const float v1 = lpA1_ * lpIc1_ + lpA2_ * v3;
        const float v2 = lpIc2_ + lpA2_ * lpIc1_ + lpA3_ * v3;
        lpIc1_ = 2.0f * v1 - lpIc1_;
        lpIc2_ = 2.0f * v2 - lpIc2_;
        x = v2;
    }
    if (p_.highpass > 0.0f) {
        const float v = (x - hpState_) * hpG_;
        const float low = v + hpState_;
        hpState_ = low + v;
        x -= low;
    }
    return x;
}

inline float SynthVoice::Phaser(float x) {
    if (phaser_.empty()) return x;
    auto& buffer = phaser_;
    buffer[static_cast<std::size_t>(phaserWrite_)] = x;
    const int delay = std::clamp(static_cast<int>(phaserDelay_ * 0.001f * sampleRate_), 1, PHASER_SIZE - 1);
    const int read = (phaserWrite_ - delay + PHASER_SIZE) % PHASER_SIZE;
    phaserWrite_ = (phaserWrite_ + 1) % PHASER_SIZE;
    return 0.5f * (x + buffer[static_cast<std::size_t>(read)]);
}

inline float SynthVoice::Next() {
    if (done()) return 0.0f;
    if (frame_ % CONTROL_FRAMES == 0) UpdateControl();
    const float x = Phaser(Filter(Oscillate()));
    const float out = x * envelope_ * p_.volume;
    envelope_ += envelopeStep_;
    ++frame_;
    return out;
}

}  // namespace Platform::Synth
