#pragma once
// A sound effect made by the synthesizer: one or more voices (layers), each
// a parameter set with a start delay, summed, then brought to the loudness of
// its kind (footsteps quiet, fanfares bright) and given short ramps at both
// ends so it never starts or stops with a click.

#include "platform/audio/synth/SynthParams.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Synth {

struct SoundLayer {
    SynthParams params;
    float delay = 0.0f;  // seconds after the effect's start
};

struct SoundEffect {
    // Longest effect a sound file may describe.
    static constexpr float MAX_LENGTH = 10.0f;
    static constexpr float EDGE_RAMP_SECONDS = 0.002f;
    // Peaks never go above this, whatever the loudness asks.
    static constexpr float PEAK_CEILING = 0.89f;  // -1 dBFS

    std::string clip;
    std::string kind;
    float loudness = -20.0f;  // dBFS of the loudest 50 ms
    std::uint32_t seed = 1;
    std::vector<SoundLayer> layers;

    float Length() const;
};

// The effect as mono samples at the sample rate.
std::vector<float> RenderSoundEffect(const SoundEffect& effect, float sampleRate);

}  // namespace Platform::Synth
