#pragma once
// The settings of one synthesizer voice: one oscillator (square, saw, sine,
// triangle or noise), an attack / sustain / decay envelope with an optional
// punch, pitch slide and vibrato, one arpeggio jump, low- and high-pass
// filters, a phaser and a repeat. Times are seconds, pitches Hz or
// semitones, sweeps per second, so a designer can read a parameter set.
//
// In a sound file a parameter set is a JSON object of these names (all
// optional), e.g.
//   {"wave": "noise", "frequency": 900, "attack": 0.002, "decay": 0.12,
//    "lowpass": 1800, "lowpassSweep": -2}

#include <nlohmann/json.hpp>

#include <string>

namespace Platform::Synth {

enum class Wave { Square, Saw, Sine, Triangle, Noise };

struct SynthParams {
    Wave wave = Wave::Square;
    float frequency = 440.0f;      // Hz at the start
    float minFrequency = 20.0f;    // a downward slide stops here
    float slide = 0.0f;            // octaves per second
    float deltaSlide = 0.0f;       // octaves per second, per second
    float vibratoDepth = 0.0f;     // semitones either way
    float vibratoRate = 0.0f;      // Hz
    float arpeggio = 0.0f;         // semitones the pitch jumps by ...
    float arpeggioTime = 0.0f;     // ... this long after the start (0: never)
    float duty = 0.5f;             // square wave's high share, 0.05 to 0.95
    float dutySweep = 0.0f;        // per second
    float attack = 0.002f;         // rise from silence
    float sustain = 0.05f;         // hold at full level
    float punch = 0.0f;            // extra level at the sustain's start, fading over it
    float decay = 0.1f;            // fall back to silence
    float lowpass = 0.0f;          // cutoff in Hz; 0 leaves the sound unfiltered
    float lowpassSweep = 0.0f;     // octaves per second
    float lowpassEnvelope = 0.0f;  // octaves the cutoff opens by at full envelope
    float resonance = 0.0f;        // 0 to 1
    float highpass = 0.0f;         // cutoff in Hz; 0 is off
    float highpassSweep = 0.0f;    // octaves per second
    float phaserOffset = 0.0f;     // delay of the phaser's copy, ms (0 is off)
    float phaserSweep = 0.0f;      // ms per second
    float repeat = 0.0f;           // restart pitch, arpeggio and duty every this many seconds
    float volume = 1.0f;           // linear gain

    // Seconds from the start to the end of the decay.
    float Length() const;
};

const char* WaveName(Wave wave);

// "" or what is wrong. Unknown keys are refused, so a typing slip in a sound
// file is found rather than silently ignored.
[[nodiscard]] std::string ReadSynthParams(const nlohmann::json& j, SynthParams& out);
nlohmann::json WriteSynthParams(const SynthParams& params);

}  // namespace Platform::Synth
