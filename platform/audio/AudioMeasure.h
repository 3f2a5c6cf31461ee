#pragma once
// Measures of a piece of sound, as a sound designer reads them: peak, RMS,
// the loudness of its loudest 50 ms, and where its spectrum's weight lies.
// Samples are interleaved when there is more than one channel.

#include <cstddef>
#include <vector>

namespace Platform {

// What a measure gives for digital silence.
constexpr float SILENCE_DB = -120.0f;

float Peak(const float* samples, std::size_t count);
float Rms(const float* samples, std::size_t count);
float ToDecibels(float linear);
// dBFS of the loudest 50 ms window (hop 10 ms), channels averaged; a sound
// shorter than a window is measured whole.
float MomentaryLoudness(const float* samples, std::size_t frames, int channels, float sampleRate);
// Hz: the power-weighted mean frequency over 2048-sample Hann windows, the
// first channel only.
// The power in each of 1024 bands, summed over 2048-sample Hann windows.
std::vector<double> PowerSpectrum(const float* samples, std::size_t frames, int channels);
float SpectralCentroid(const float* samples, std::size_t frames, int channels, float sampleRate);
// 0 to 1 over the same windows: the share of the power in the strongest 2 %
// of the bands; high for a few clear tones, low for noise.
float ToneShare(const float* samples, std::size_t frames, int channels);

}  // namespace Platform
