/*
 * Renders a layered effect into one mono buffer: each layer's voice is added in at its delay, the
 * sum gets a single gain towards the wanted loudness, and the edges are ramped last. The buffer is
 * sized first, from the layer that ends last, and a voice still sounding at its end is cut there.
 */
#include "platform/audio/synth/SoundEffect.h"

#include "platform/audio/AudioMeasure.h"
#include "platform/audio/synth/SynthVoice.h"

#include <algorithm>
#include <cmath>

namespace Platform::Synth {

float SoundEffect::Length() const {
    float length = 0.0f;
    for (const SoundLayer& layer : layers) length = std::max(length, layer.delay + layer.params.Length());
    return std::min(length, MAX_LENGTH);
}

namespace {

void AddLayer(const SoundLayer& layer, std::uint32_t seed, float sampleRate, std::vector<float>& out) {
    SynthVoice voice(layer.params, sampleRate, seed);
    auto at =
        static_cast<std::size_t>(std::llround(static_cast<double>(layer.delay) * static_cast<double>(sampleRate)));
    for (; at < out.size() && !voice.done(); ++at) out[at] += voice.Next();
}

void RampEdges(std::vector<float>& samples, float sampleRate) {
    // Half the buffer at most, so the two ramps never overlap; a one-sample effect gets none.
    const std::size_t ramp =
        std::min(samples.size() / 2, static_cast<std::size_t>(SoundEffect::EDGE_RAMP_SECONDS * sampleRate));
    for (std::size_t i = 0; i < ramp; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(ramp);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

}  // namespace

std::vector<float> RenderSoundEffect(const SoundEffect& effect, float sampleRate) {
    const auto frames = static_cast<std::size_t>(std::ceil(effect.Length() * sampleRate));
    std::vector<float> samples(std::max<std::size_t>(frames, 1), 0.0f);
    std::uint32_t seed = effect.seed;
    for (const SoundLayer& layer : effect.layers) {
        AddLayer(layer, seed, sampleRate, samples);
        // Layers with equal settings get different noise, yet the same effect.seed always gives
        // the same sequence.
        seed = seed * 747796405u + 2891336453u;
    }
    const float loudness = MomentaryLoudness(samples.data(), samples.size(), 1, sampleRate);
    if (loudness > SILENCE_DB) {
        float gain = std::pow(10.0f, (effect.loudness - loudness) / 20.0f);
        const float peak = Peak(samples.data(), samples.size());
        // The ceiling wins over the loudness: 6 dB too quiet asks for a gain of about 2, but a
        // peak of 0.6 would then reach 1.2, so the gain drops to 0.89 / 0.6, about 1.48.
        if (peak * gain > SoundEffect::PEAK_CEILING) gain = SoundEffect::PEAK_CEILING / peak;
        for (float& s : samples) s *= gain;
    }
    RampEdges(samples, sampleRate);
    return samples;
}

}  // namespace Platform::Synth
