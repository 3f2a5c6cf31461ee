/*
 * Spreads a mono signal into stereo with delay lines, each a ring buffer read at the slot about to
 * be overwritten. Reverb sums its combs and passes the sum through the all-passes, separately per
 * channel; Echo bounces repeats between two lines. Both keep state between calls, so they need one
 * Process call per sample, in order.
 */
#include "platform/audio/synth/Reverb.h"

#include <algorithm>

namespace Platform::Synth {

namespace {

// Mutually prime lengths (in samples at 44.1 kHz), scaled to the rate.
constexpr int COMB_LENGTHS[] = {1116, 1188, 1277, 1356};
constexpr int PASS_LENGTHS[] = {556, 441};
constexpr int STEREO_SPREAD = 23;

// 1116 at 48000 Hz becomes 1214, rounded down. The minimum of 1 matters because Run reads the
// buffer before checking for its end.
std::size_t Scaled(int length, int sampleRate) {
    return std::max<std::size_t>(1, static_cast<std::size_t>(length) * static_cast<std::size_t>(sampleRate) / 44100);
}

}  // namespace

// The cap on decay keeps the gain round each comb below 1, so the ringing dies away.
Reverb::Reverb(int sampleRate, float decay) : feedback_(std::clamp(decay, 0.0f, 0.98f)) {
    for (int ch = 0; ch < 2; ++ch) {
        for (int length : COMB_LENGTHS) {
            Comb comb;
            comb.buffer.assign(Scaled(length + ch * STEREO_SPREAD, sampleRate), 0.0f);
            combs_[ch].push_back(std::move(comb));
        }
        for (int length : PASS_LENGTHS) {
            AllPass pass;
            pass.buffer.assign(Scaled(length + ch * STEREO_SPREAD, sampleRate), 0.0f);
            passes_[ch].push_back(std::move(pass));
        }
    }
}

// The low-pass in store dulls each pass. With feedback 0.8 and damp 0.3, an impulse of 1 returns
// as 1 after one buffer length and 0.56 after two.
float Reverb::Run(Comb& comb, float in, float feedback, float damp) {
    const float out = comb.buffer[comb.at];
    comb.store = out * (1.0f - damp) + comb.store * damp;
    comb.buffer[comb.at] = in + comb.store * feedback;
    if (++comb.at == comb.buffer.size()) comb.at = 0;
    return out;
}

// An impulse of 1 gives -1 at once, then 1, 0.5, 0.25, one buffer length apart.
float Reverb::Run(AllPass& pass, float in) {
    const float delayed = pass.buffer[pass.at];
    const float out = delayed - in;
    pass.buffer[pass.at] = in + delayed * 0.5f;
    if (++pass.at == pass.buffer.size()) pass.at = 0;
    return out;
}

void Reverb::Process(float in, float& left, float& right) {
    float out[2] = {0.0f, 0.0f};
    for (int ch = 0; ch < 2; ++ch) {
        for (Comb& comb : combs_[ch]) out[ch] += Run(comb, in, feedback_, damp_);
        for (AllPass& pass : passes_[ch]) out[ch] = Run(pass, out[ch]);
    }
    left = out[0] * 0.25f;
    right = out[1] * 0.25f;
}

Echo::Echo(int sampleRate, float seconds, float feedback)
    : left_(std::max<std::size_t>(1, static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)))),
      right_(left_.size()),
      feedback_(std::clamp(feedback, 0.0f, 0.9f)) {}

void Echo::Process(float in, float& left, float& right) {
    // Ping-pong: what comes out on the left goes round again on the right.
    left = left_[at_];
    // Both lines are read before either is written, since they share at_.
    right = right_[at_];
    tone_ += 0.5f * (right - tone_);
    left_[at_] = in + tone_ * feedback_;
    right_[at_] = left * feedback_;
    if (++at_ == left_.size()) at_ = 0;
}

}  // namespace Platform::Synth
