/*
 * Prepares a voice and does its control-rate work. The constructor turns times into frame counts;
 * UpdateControl, run by Next() every CONTROL_FRAMES samples, then moves pitch, duty and cutoffs
 * and leaves the phase step, envelope slope and filter coefficients for the inline per-sample
 * code. Each call advances slides and sweeps by one fixed time step, so calling it at another rate
 * would change their speed.
 */
#include "platform/audio/synth/SynthVoice.h"

#include <algorithm>
#include <cmath>

namespace Platform::Synth {

namespace {

constexpr double PI = 3.14159265358979323846;

std::int64_t Frames(float seconds, float sampleRate) {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * static_cast<double>(sampleRate)));
}

}  // namespace

// A zero seed is replaced because xorshift never leaves 0, and the noise would stay at -1.
SynthVoice::SynthVoice(const SynthParams& params, float sampleRate, std::uint32_t seed)
    : p_(params), sampleRate_(sampleRate), noiseState_(seed == 0 ? 0x9e3779b9u : seed) {
    // EnvelopeAt divides by the attack and decay lengths, so both are at least one frame. Sustain
    // may be 0, as its branch is then skipped.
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
    // Damping runs from 2 without resonance to 0.1 at full; kept above 0, it stops the filter from
    // ringing forever.
    lpK_ = 2.0f - 1.9f * q;
    ResetPitch();
}

// The phase, filters and envelope run on, so a repeat restarts the pitch movement but not the
// sound.
void SynthVoice::ResetPitch() {
    frequency_ = p_.frequency;
    slide_ = p_.slide;
    duty_ = p_.duty;
    arpeggioDone_ = false;
}

// Punch makes the level jump to 1 + punch as the attack ends, then sink back to 1 over the
// sustain. Halfway through the decay the level is 0.5 squared, or 0.25.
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
    // A repeat rarely falls on a control point, so the first one at or after it counts: with 100
    // repeat frames, the resets come at 128, 224 and 320.
    if (repeatFrames_ > 0 && frame_ > 0 && frame_ % repeatFrames_ < CONTROL_FRAMES) ResetPitch();

    if (!arpeggioDone_ && p_.arpeggioTime > 0.0f && p_.arpeggio != 0.0f) {
        // Counted from the latest repeat, so the jump comes again in each one, and not at all if
        // arpeggioTime is no shorter than the repeat.
        const std::int64_t since = repeatFrames_ > 0 ? frame_ % repeatFrames_ : frame_;
        if (since >= Frames(p_.arpeggioTime, sampleRate_)) {
            frequency_ *= std::exp2(static_cast<double>(p_.arpeggio) / 12.0);
            arpeggioDone_ = true;
        }
    }
    // Most voices hold still in pitch and tone: skip the work they need not do.
    slide_ += static_cast<double>(p_.deltaSlide) * dt;
    if (slide_ != 0.0) frequency_ *= std::exp2(slide_ * dt);
    frequency_ = std::clamp(frequency_, static_cast<double>(p_.minFrequency), 20000.0);
    duty_ = std::clamp(duty_ + p_.dutySweep * static_cast<float>(dt), 0.05f, 0.95f);

    // Vibrato bends a copy; written into frequency_, its swings would pile up from step to step.
    double f = frequency_;
    if (p_.vibratoDepth > 0.0f && p_.vibratoRate > 0.0f) {
        f *= std::exp2(static_cast<double>(p_.vibratoDepth) / 12.0 *
                       std::sin(2.0 * PI * static_cast<double>(p_.vibratoRate) * time));
    }
    phaseStep_ = f / static_cast<double>(sampleRate_);

    // Kept below half the sample rate, where the tangent used for the coefficients shoots up to
    // infinity.
    const float nyquist = 0.45f * sampleRate_;
    if (p_.lowpass > 0.0f) {
        if (p_.lowpassSweep != 0.0f) lowpassCutoff_ *= std::exp2(p_.lowpassSweep * static_cast<float>(dt));
        lowpassCutoff_ = std::clamp(lowpassCutoff_, 10.0f, nyquist);
        float cutoff = lowpassCutoff_;
        // The envelope is capped at 1 so punch cannot open the filter further: a 500 Hz cutoff
        // with 2 octaves peaks at 2000 Hz.
        if (p_.lowpassEnvelope != 0.0f) cutoff *= std::exp2(p_.lowpassEnvelope * std::min(1.0f, envelope_));
        cutoff = std::clamp(cutoff, 10.0f, nyquist);
        // The tangent is costly, so a steady cutoff computes it once; the initial -1 forces that
        // first time.
        if (cutoff != lpCutoffUsed_) {
            lpCutoffUsed_ = cutoff;
            const auto g = static_cast<float>(std::tan(PI * static_cast<double>(cutoff / sampleRate_)));
            lpA1_ = 1.0f / (1.0f + g * (g + lpK_));
            lpA2_ = g * lpA1_;
            lpA3_ = g * lpA2_;
        }
    }
    if (p_.highpass > 0.0f) {
        if (p_.highpassSweep != 0.0f) highpassCutoff_ *= std::exp2(p_.highpassSweep * static_cast<float>(dt));
        highpassCutoff_ = std::clamp(highpassCutoff_, 10.0f, nyquist);
        if (highpassCutoff_ != hpCutoffUsed_) {
            hpCutoffUsed_ = highpassCutoff_;
            const auto g = static_cast<float>(std::tan(PI * static_cast<double>(highpassCutoff_ / sampleRate_)));
            hpG_ = g / (1.0f + g);
        }
    }
    if (!phaser_.empty()) {
        phaserDelay_ = std::clamp(phaserDelay_ + p_.phaserSweep * static_cast<float>(dt), 0.0f, 20.0f);
    }
}

}  // namespace Platform::Synth
