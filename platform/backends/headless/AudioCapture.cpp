/*
 * Turns the engine's frame steps into a stream of mixed stereo samples written to a WAV file. Open
 * must succeed before AfterFrame does anything, and Close detaches the mixer so that later frames
 * are ignored.
 */
#include "platform/backends/headless/AudioCapture.h"

#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"

#include <cmath>

namespace Platform {

std::string AudioCapture::Open(Engine& engine, const std::filesystem::path& file) {
    if (std::string err = writer_.Open(file, Mixer::SAMPLE_RATE, 2, WavFormat::Float32); !err.empty()) return err;
    mixer_ = &engine.audio().OpenMixer();
    return {};
}

void AudioCapture::AfterFrame(float step) {
    if (!mixer_) return;
    // Counted from the run's start, so rounding never drifts.
    seconds_ += static_cast<double>(step);
    // Rounds the running total, not each step: at 48 kHz, steps of 1/90 second end at 533, 1067
    // and 1600, giving blocks of 533, 534 and 533.
    const auto due = static_cast<std::int64_t>(std::llround(seconds_ * Mixer::SAMPLE_RATE));
    const std::int64_t frames = due - written_;
    if (frames <= 0) return;
    block_.resize(static_cast<std::size_t>(frames) * 2);
    mixer_->Mix(block_.data(), static_cast<int>(frames));
    writer_.Write(block_.data(), static_cast<std::size_t>(frames));
    written_ = due;
}

std::string AudioCapture::Close() {
    mixer_ = nullptr;
    return writer_.Close();
}

}  // namespace Platform
