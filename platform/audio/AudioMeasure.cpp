/*
 * Measures the level and the spectrum of float samples. The level side rests on Rms and
 * ToDecibels, with MomentaryLoudness sliding a window over the sound. The spectral side shares
 * PowerSpectrum, which cuts the first channel into overlapping windows, runs Fft on each and sums
 * the power. SpectralCentroid and ToneShare use only ratios of that power, so it can stay
 * unscaled. No state is kept between calls.
 */
#include "platform/audio/AudioMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numeric>
#include <vector>

namespace Platform {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr std::size_t FFT_SIZE = 2048;

// In-place radix-2 transform; the size must be a power of two, as FFT_SIZE is. The first loop puts
// the input in bit-reversed order, then each pass joins pairs of half-length transforms until one
// covers everything. The result is not divided by n.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        // Adds one to j with its bits mirrored: for n = 8, j runs 4, 2, 6, 1, 5, 3, 7 as i counts
        // up from 1.
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Swapping only when i < j handles each pair once; a second swap would undo the first.
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * PI / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

float Peak(const float* samples, std::size_t count) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

float Rms(const float* samples, std::size_t count) {
    if (count == 0) return 0.0f;
    // Summed in double, so small squares are not lost against a large running total.
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * static_cast<double>(samples[i]);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

// 1.0 gives 0 dB and 0.5 about -6. The threshold of 1e-6 is itself -120 dB, so the result meets
// SILENCE_DB without a jump, and log10 is never given 0.
float ToDecibels(float linear) { return linear > 1e-6f ? 20.0f * std::log10(linear) : SILENCE_DB; }

float MomentaryLoudness(const float* samples, std::size_t frames, int channels, float sampleRate) {
    const auto ch = static_cast<std::size_t>(std::max(1, channels));
    // At 48 kHz the window is 2400 frames and moves on by 480. The minimum of 1 matters for the
    // hop: with 0 the loop below would not end.
    const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(0.05f * sampleRate));
    const auto hop = std::max<std::size_t>(1, static_cast<std::size_t>(0.01f * sampleRate));
    if (frames <= window) return ToDecibels(Rms(samples, frames * ch));
    float loudest = 0.0f;
    for (std::size_t start = 0; start + window <= frames; start += hop) {
        loudest = std::max(loudest, Rms(samples + start * ch, window * ch));
    }
    return ToDecibels(loudest);
}

std::vector<double> PowerSpectrum(const float* samples, std::size_t frames, int channels) {
    const auto ch = static_cast<std::size_t>(std::max(1, channels));
    std::vector<double> power(FFT_SIZE / 2, 0.0);
    std::vector<std::complex<double>> buffer(FFT_SIZE);
    // Each window starts half a window after the last, so sound faded out at one window's edge
    // falls near the middle of the next.
    for (std::size_t start = 0; start < frames; start += FFT_SIZE / 2) {
        for (std::size_t i = 0; i < FFT_SIZE; ++i) {
            const std::size_t at = start + i;
            const double x = at < frames ? static_cast<double>(samples[at * ch]) : 0.0;
            const double hann = 0.5 - 0.5 * std::cos(2.0 * PI * static_cast<double>(i) / FFT_SIZE);
            buffer[i] = x * hann;
        }
        Fft(buffer);
        // For real input the upper half of the transform mirrors the lower, so 1024 bands hold it
        // all.
        for (std::size_t k = 0; k < FFT_SIZE / 2; ++k) power[k] += std::norm(buffer[k]);
    }
    return power;
}

float SpectralCentroid(const float* samples, std::size_t frames, int channels, float sampleRate) {
    const std::vector<double> power = PowerSpectrum(samples, frames, channels);
    double weighted = 0.0;
    double total = 0.0;
    // Band k lies at k * sampleRate / 2048, so band 100 at 48 kHz is 2343.75 Hz. Band 0, the
    // constant offset, is left out.
    for (std::size_t k = 1; k < power.size(); ++k) {
        weighted += power[k] * static_cast<double>(k) * static_cast<double>(sampleRate) / FFT_SIZE;
        total += power[k];
    }
    return total > 0.0 ? static_cast<float>(weighted / total) : 0.0f;
}

float ToneShare(const float* samples, std::size_t frames, int channels) {
    std::vector<double> power = PowerSpectrum(samples, frames, channels);
    const double total = std::accumulate(power.begin() + 1, power.end(), 0.0);
    if (!(total > 0.0)) return 0.0f;
    // 1024 / 50 gives 20 bands; only those need sorting to the front.
    const std::size_t strongest = power.size() / 50;
    std::partial_sort(power.begin(), power.begin() + static_cast<std::ptrdiff_t>(strongest), power.end(),
                      std::greater<double>());
    const double top = std::accumulate(power.begin(), power.begin() + static_cast<std::ptrdiff_t>(strongest), 0.0);
    return static_cast<float>(top / total);
}

}  // namespace Platform
