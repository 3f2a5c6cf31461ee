/*
 * Converts a voice's settings from and to JSON through one table of names, members and ranges, so
 * the reader and the writer cannot disagree on a name. The reader stops at the first bad entry and
 * returns its message. The writer leaves out numbers that equal their defaults, and the reader
 * fills those in again from the same defaults.
 */
#include "platform/audio/synth/SynthParams.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Platform::Synth {

namespace {

// One row ties a JSON key to a member of SynthParams. The member pointer lets a single loop handle
// all the numbers; a new float setting needs a row here, or the reader refuses its key and the
// writer never saves it.
struct FloatField {
    const char* name;
    float SynthParams::*member;
    float min;
    float max;
};

// Every number with the range that keeps a voice well-behaved.
const std::vector<FloatField>& FloatFields() {
    static const std::vector<FloatField> fields = {
        {"frequency", &SynthParams::frequency, 1.0f, 20000.0f},
        {"minFrequency", &SynthParams::minFrequency, 1.0f, 20000.0f},
        {"slide", &SynthParams::slide, -64.0f, 64.0f},
        {"deltaSlide", &SynthParams::deltaSlide, -256.0f, 256.0f},
        {"vibratoDepth", &SynthParams::vibratoDepth, 0.0f, 24.0f},
        {"vibratoRate", &SynthParams::vibratoRate, 0.0f, 100.0f},
        {"arpeggio", &SynthParams::arpeggio, -48.0f, 48.0f},
        {"arpeggioTime", &SynthParams::arpeggioTime, 0.0f, 60.0f},
        {"duty", &SynthParams::duty, 0.05f, 0.95f},
        {"dutySweep", &SynthParams::dutySweep, -10.0f, 10.0f},
        {"attack", &SynthParams::attack, 0.0f, 60.0f},
        {"sustain", &SynthParams::sustain, 0.0f, 600.0f},
        {"punch", &SynthParams::punch, 0.0f, 4.0f},
        {"decay", &SynthParams::decay, 0.0f, 60.0f},
        {"lowpass", &SynthParams::lowpass, 0.0f, 24000.0f},
        {"lowpassSweep", &SynthParams::lowpassSweep, -64.0f, 64.0f},
        {"lowpassEnvelope", &SynthParams::lowpassEnvelope, -10.0f, 10.0f},
        {"resonance", &SynthParams::resonance, 0.0f, 1.0f},
        {"highpass", &SynthParams::highpass, 0.0f, 24000.0f},
        {"highpassSweep", &SynthParams::highpassSweep, -64.0f, 64.0f},
        {"phaserOffset", &SynthParams::phaserOffset, 0.0f, 20.0f},
        {"phaserSweep", &SynthParams::phaserSweep, -100.0f, 100.0f},
        {"repeat", &SynthParams::repeat, 0.0f, 60.0f},
        {"volume", &SynthParams::volume, 0.0f, 16.0f},
    };
    return fields;
}

const std::vector<std::pair<const char*, Wave>>& WaveNames() {
    static const std::vector<std::pair<const char*, Wave>> names = {{"square", Wave::Square},
                                                                    {"saw", Wave::Saw},
                                                                    {"sine", Wave::Sine},
                                                                    {"triangle", Wave::Triangle},
                                                                    {"noise", Wave::Noise}};
    return names;
}

std::string ReadWave(const nlohmann::json& j, Wave& out) {
    if (j.is_string()) {
        // Names must match exactly, so "Square" is refused. A value that is not a string ends in
        // the same message, and out keeps its value in both cases.
        for (const auto& [name, wave] : WaveNames()) {
            if (j.get<std::string>() == name) {
                out = wave;
                return {};
            }
        }
    }
    return "wave: expected square, saw, sine, triangle or noise, got " + j.dump();
}

}  // namespace

// Counts the times as set. SynthVoice stretches an attack or decay shorter than MIN_EDGE_SECONDS,
// so with both at 0 the voice itself runs 2 ms longer than this.
float SynthParams::Length() const { return attack + sustain + decay; }

const char* WaveName(Wave wave) {
    for (const auto& [name, w] : WaveNames()) {
        if (w == wave) return name;
    }
    return "square";
}

std::string ReadSynthParams(const nlohmann::json& j, SynthParams& out) {
    if (!j.is_object()) return "expected an object of synthesizer settings, got " + j.dump();
    // Filled apart from out, so a failed read leaves the caller's settings untouched. Keys that
    // are absent get the defaults, not what out held before.
    SynthParams params;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "wave") {
            if (std::string err = ReadWave(it.value(), params.wave); !err.empty()) return err;
            continue;
        }
        const auto& fields = FloatFields();
        const auto field =
            std::find_if(fields.begin(), fields.end(), [&](const FloatField& f) { return it.key() == f.name; });
        if (field == fields.end()) return "unknown synthesizer setting '" + it.key() + "'";
        // Whole numbers such as 900 pass as well; true or a quoted "900" does not.
        if (!it.value().is_number()) return it.key() + ": expected a number, got " + it.value().dump();
        const double value = it.value().get<double>();
        // NaN compares false with both limits, so finiteness needs its own test.
        if (!std::isfinite(value) || value < static_cast<double>(field->min) ||
            value > static_cast<double>(field->max)) {
            return it.key() + ": " + it.value().dump() + " is outside " + nlohmann::json(field->min).dump() + " to " +
                   nlohmann::json(field->max).dump();
        }
        params.*(field->member) = static_cast<float>(value);
    }
    out = params;
    return {};
}

nlohmann::json WriteSynthParams(const SynthParams& params) {
    nlohmann::json j = {{"wave", WaveName(params.wave)}};
    const SynthParams defaults;
    for (const FloatField& f : FloatFields()) {
        // An exact comparison: default settings with decay changed to 0.25 give just wave and
        // decay. Because defaults are not stored, changing one in SynthParams also changes what
        // already saved sets mean.
        if (params.*(f.member) != defaults.*(f.member)) j[f.name] = params.*(f.member);
    }
    return j;
}

}  // namespace Platform::Synth
