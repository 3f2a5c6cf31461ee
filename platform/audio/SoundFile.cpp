/*
 * Reads a JSON sound file into a list of sound effects, checking it on the way. ReadSoundFile
 * loads and parses the text, and ParseSounds reads the kinds first, because each sound takes its
 * default loudness from its kind. The readers return an empty string for success or a message for
 * the first problem, which ends the reading. The caller's list is replaced only when every sound
 * has passed.
 */
#include "platform/audio/SoundFile.h"

#include "platform/core/FieldCodec.h"
#include "platform/services/AtomicFile.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

namespace Platform {

namespace {

// May leave some kinds in the map when a later one fails; ParseSounds then drops the map. Both -60
// and 0 are allowed.
std::string ReadKinds(const nlohmann::json& j, std::map<std::string, float>& out) {
    if (!j.is_object()) return "\"kinds\": expected an object of kinds";
    for (auto it = j.begin(); it != j.end(); ++it) {
        const nlohmann::json& kind = it.value();
        if (!kind.is_object() || !kind.contains("loudness") || !kind["loudness"].is_number()) {
            return "kind '" + it.key() + "': expected {\"loudness\": dBFS}";
        }
        const double loudness = kind["loudness"].get<double>();
        if (!std::isfinite(loudness) || loudness < -60.0 || loudness > 0.0) {
            return "kind '" + it.key() + "': loudness must be -60 to 0 dBFS";
        }
        out[it.key()] = static_cast<float>(loudness);
    }
    return {};
}

std::string ReadLayer(const nlohmann::json& j, Synth::SoundLayer& out) {
    if (!j.is_object()) return "a layer is an object of synthesizer settings";
    // A copy, so that the delay, which belongs to the layer and not to the synthesizer, can be
    // taken out before the rest goes to ReadSynthParams.
    nlohmann::json settings = j;
    if (settings.contains("delay")) {
        const nlohmann::json& delay = settings["delay"];
        // Written as "not at least 0" so that a NaN would be refused too.
        if (!delay.is_number() || !(delay.get<double>() >= 0.0) || delay.get<double>() > 10.0) {
            return "delay: expected 0 to 10 seconds";
        }
        out.delay = delay.get<float>();
        settings.erase("delay");
    }
    return Synth::ReadSynthParams(settings, out.params);
}

std::string ReadEffect(const nlohmann::json& j, const std::map<std::string, float>& kinds, Synth::SoundEffect& out) {
    if (!j.is_object()) return "a sound is an object";
    // Refusing unknown keys means a misspelt "loudnes" is reported instead of quietly leaving the
    // kind's value in force. A "comment" is accepted and not read.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key != "clip" && key != "kind" && key != "seed" && key != "loudness" && key != "layers" &&
            key != "comment") {
            return "unknown key '" + key + "'";
        }
    }
    if (!j.contains("clip") || !j["clip"].is_string() || j["clip"].get<std::string>().empty()) {
        return "a sound needs a \"clip\" name";
    }
    out.clip = j["clip"].get<std::string>();
    const std::string where = "sound '" + out.clip + "': ";
    if (!j.contains("kind") || !j["kind"].is_string()) return where + "needs a \"kind\"";
    out.kind = j["kind"].get<std::string>();
    const auto kind = kinds.find(out.kind);
    if (kind == kinds.end()) return where + "kind '" + out.kind + "' is not among \"kinds\"";
    // The kind's loudness is the default, and the sound's own replaces it: a kind at -20 with a
    // sound at -14 gives -14.
    out.loudness = kind->second;
    if (j.contains("loudness")) {
        if (!j["loudness"].is_number() || j["loudness"].get<double>() < -60.0 || j["loudness"].get<double>() > 0.0) {
            return where + "loudness must be -60 to 0 dBFS";
        }
        out.loudness = j["loudness"].get<float>();
    }
    if (j.contains("seed")) {
        const nlohmann::json& seed = j["seed"];
        // Refuses 3.5 and also 3.0, which JSON parsing stores as a floating-point number. Without
        // a seed the effect keeps its default.
        if (!seed.is_number_integer()) return where + "seed: expected a whole number";
        const std::uint32_t most = std::numeric_limits<std::uint32_t>::max();
        if (std::string err = ReadIntegerInRange<std::uint32_t>(seed, 0, most, out.seed); !err.empty()) {
            return where + "seed: " + err;
        }
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty() ||
        j["layers"].size() > MAX_SOUND_LAYERS) {
        return where + "needs 1 to " + std::to_string(MAX_SOUND_LAYERS) + " \"layers\"";
    }
    for (const nlohmann::json& layer : j["layers"]) {
        Synth::SoundLayer read;
        if (std::string err = ReadLayer(layer, read); !err.empty()) return where + err;
        out.layers.push_back(read);
    }
    if (out.Length() <= 0.0f) return where + "lasts no time";
    float longest = 0.0f;
    // Layers overlap, so the end of the latest one counts, not the sum: one of 0.3 s and one of
    // 0.4 s delayed by 0.2 s last 0.6 s.
    for (const Synth::SoundLayer& layer : out.layers) longest = std::max(longest, layer.delay + layer.params.Length());
    if (longest > Synth::SoundEffect::MAX_LENGTH) return where + "lasts longer than 10 seconds";
    return {};
}

}  // namespace

// An empty "sounds" array is valid and empties out. Two sounds with the same clip name both come
// through, in file order.
std::string ParseSounds(const nlohmann::json& j, std::vector<Synth::SoundEffect>& out) {
    if (!j.is_object() || !j.contains("kinds") || !j.contains("sounds") || !j["sounds"].is_array()) {
        return "expected {\"kinds\": {...}, \"sounds\": [...]}";
    }
    std::map<std::string, float> kinds;
    if (std::string err = ReadKinds(j["kinds"], kinds); !err.empty()) return err;
    std::vector<Synth::SoundEffect> effects;
    for (const nlohmann::json& sound : j["sounds"]) {
        Synth::SoundEffect effect;
        if (std::string err = ReadEffect(sound, kinds, effect); !err.empty()) return err;
        effects.push_back(std::move(effect));
    }
    out = std::move(effects);
    return {};
}

Fault ReadSoundFile(const std::filesystem::path& file, std::vector<Synth::SoundEffect>& out) {
    std::string text;
    if (std::string err = AtomicFile::ReadText(file, MAX_SOUND_FILE_BYTES, text); !err.empty()) {
        return Fault(file.string(), err);
    }
    // With exceptions turned off, bad JSON gives a discarded value, which has to be checked before
    // anything reads from it.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return Fault(file.string(), "not valid JSON");
    if (std::string err = ParseSounds(j, out); !err.empty()) return Fault(file.string(), err);
    return {};
}

}  // namespace Platform
