#include "platform/audio/synth/SynthVoice.h"

#include <algorithm>
#include <cmath>

namespace Platform::Synth {

namespace {

constexpr double PI = 3.14159265358979323846;

// The polynomial correction that rounds a wave's jump over one sample.
double PolyBlep(double t, double dt) {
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

std::int64_t Frames(float seconds, float sampleRate) {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * static_cast<double>(sampleRate)));
}

}  // namespace

SynthVoice::SynthVoice(const SynthParams& params, float sampleRate, std::uint32_t seed)
    : p_(params), sampleRate_(sampleRate), noiseState_(seed == 0 ? 0x9e3779b9u : seed) {
    attackFrames_ = std::max<std::int64_t>(1, Frames(std::max(p_.attack, MIN_EDGE_SECONDS), sampleRate));
    sustainFrames_ = Frames(p_.sustain, sampleRate);
    decayFrames_ = std::max<std::int64_t>(1, Frames(std::max(p_.decay, MIN_EDGE_SECONDS), sampleRate));
    totalFrames_ = attackFrames_ + sustainFrames_ + decayFrames_;
    repeatFrames_ = p_.repeat > 0.0f ? std::max<std::int64_t>(CONTROL_FRAMES, Frames(p_.repeat, sampleRate)) : 0;
    lowpassCutoff_ = p_.lowpass;
    highpassCutoff_ = p_.highpass;
    phaserDelay_ = p_.phaserOffset;
    if (p_.phaserOffset > 0.0f || p_.phaserSweep != 0.0f) phaser_.assign(PHASER_SIZE, 0.0f);
    const float q = std::clamp(p_.resonance, 0.0f, 1.0f);
    lpK_ = 2.0f - 1.9f * q;
    ResetPitch();
}

void SynthVoice::ResetPitch() {
    frequency_ = p_.frequency;
    slide_ = p_.slide;
    duty_ = p_.duty;
    arpeggioDone_ = false;
}

float SynthVoice::EnvelopeAt(std::int64_t frame) const {
    if (frame >= totalFrames_) return 0.0f;
    if (frame < attackFrames_) return static_cast<float>(frame) / static_cast<float>(attackFrames_);
    std::int64_t t = frame - attackFrames_;
    if (t < sustainFrames_) {
        const float left = 1.0f - static_cast<float>(t) / static_cast<float>(sustainFrames_);
        return 1.0f + p_.punch * left;
    }
    t -= sustainFrames_;
    // A curved fall sounds like a thing coming to rest, not a fader.
    const float left = 1.0f - static_cast<float>(t) / static_cast<float>(decayFrames_);
    return std::max(0.0f, left) * std::max(0.0f, left);
}

void SynthVoice::UpdateControl() {
    const double dt = static_cast<double>(CONTROL_FRAMES) / static_cast<double>(sampleRate_);
    const double time = static_cast<double>(frame_) / static_cast<double>(sampleRate_);
    envelope_ = EnvelopeAt(frame_);
    envelopeStep_ = (EnvelopeAt(frame_ + CONTROL_FRAMES) - envelope_) / static_cast<float>(CONTROL_FRAMES);
    if (repeatFrames_ > 0 && frame_ > 0 && frame_ % repeatFrames_ < CONTROL_FRAMES) ResetPitch();

    if (!arpeggioDone_ && p_.arpeggioTime > 0.0f && p_.arpeggio != 0.0f) {
        const std::int64_t since = repeatFrames_ > 0 ? frame_ % repeatFrames_ : frame_;
        if (since >= Frames(p_.arpeggioTime, sampleRate_)) {
            frequency_ *= std::exp2(static_cast<double>(p_.arpeggio) / 12.0);
            arpeggioDone_ = true;
        }
    }
    slide_ += static_cast<double>(p_.deltaSlide) * dt;
    frequency_ *= std::exp2(slide_ * dt);
    frequency_ = std::clamp(frequency_, static_cast<double>(p_.minFrequency), 20000.0);
    duty_ = std::clamp(duty_ + p_.dutySweep * static_cast<float>(dt), 0.05f, 0.95f);

    double f = frequency_;
    if (p_.vibratoDepth > 0.0f && p_.vibratoRate > 0.0f) {
        f *= std::exp2(static_cast<double>(p_.vibratoDepth) / 12.0 *
                       std::sin(2.0 * PI * static_cast<double>(p_.vibratoRate) * time));
    }
    phaseStep_ = f / static_cast<double>(sampleRate_);

    const float nyquist = 0.45f * sampleRate_;
    if (p_.lowpass > 0.0f) {
        lowpassCutoff_ *= std::exp2(p_.lowpassSweep * static_cast<float>(dt));
        lowpassCutoff_ = std::clamp(lowpassCutoff_, 10.0f, nyquist);
        float cutoff = lowpassCutoff_;
        if (p_.lowpassEnvelope != 0.0f) cutoff *= std::exp2(p_.lowpassEnvelope * std::min(1.0f, envelope_));
        cutoff = std::clamp(cutoff, 10.0f, nyquist);
        const auto g = static_cast<float>(std::tan(PI * static_cast<double>(cutoff / sampleRate_)));
        lpA1_ = 1.0f / (1.0f + g * (g + lpK_));
        lpA2_ = g * lpA1_;
        lpA3_ = g * lpA2_;
    }
    if (p_.highpass > 0.0f) {
        highpassCutoff_ *= std::exp2(p_.highpassSweep * static_cast<float>(dt));
        highpassCutoff_ = std::clamp(highpassCutoff_, 10.0f, nyquist);
        const auto g = static_cast<float>(std::tan(PI * static_cast<double>(highpassCutoff_ / sampleRate_)));
        hpG_ = g / (1.0f + g);
    }
    if (!phaser_.empty()) {
        phaserDelay_ = std::clamp(phaserDelay_ + p_.phaserSweep * static_cast<float>(dt), 0.0f, 20.0f);
    }
}

float SynthVoice::NextNoise() {
    // xorshift32: cheap, and the same on every platform.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

float SynthVoice::Oscillate() {
    const double t = phase_;
    const double dt = std::min(phaseStep_, 0.5);
    phase_ += phaseStep_;
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    switch (p_.wave) {
        case Wave::Square: {
            const double d = static_cast<double>(duty_);
            double v = t < d ? 1.0 : -1.0;
            v += PolyBlep(t, dt);
            double t2 = t + 1.0 - d;
            if (t2 >= 1.0) t2 -= 1.0;
            v -= PolyBlep(t2, dt);
            // A narrow pulse is off-centre; taking its mean away keeps the
            // filters and the mix free of a constant offset.
            return static_cast<float>(v - (2.0 * d - 1.0));
        }
        case Wave::Saw:
            return static_cast<float>(2.0 * t - 1.0 - PolyBlep(t, dt));
        case Wave::Sine:
            return static_cast<float>(std::sin(2.0 * PI * t));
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

float SynthVoice::Filter(float x) {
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

float SynthVoice::Phaser(float x) {
    if (phaser_.empty()) return x;
    auto& buffer = phaser_;
    buffer[static_cast<std::size_t>(phaserWrite_)] = x;
    const int delay = std::clamp(static_cast<int>(phaserDelay_ * 0.001f * sampleRate_), 1, PHASER_SIZE - 1);
    const int read = (phaserWrite_ - delay + PHASER_SIZE) % PHASER_SIZE;
    phaserWrite_ = (phaserWrite_ + 1) % PHASER_SIZE;
    return 0.5f * (x + buffer[static_cast<std::size_t>(read)]);
}

float SynthVoice::Next() {
    if (done()) return 0.0f;
    if (frame_ % CONTROL_FRAMES == 0) UpdateControl();
    const float x = Phaser(Filter(Oscillate()));
    const float out = x * envelope_ * p_.volume;
    envelope_ += envelopeStep_;
    ++frame_;
    return out;
}

}  // namespace Platform::Synth
