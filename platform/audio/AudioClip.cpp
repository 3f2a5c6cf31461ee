/*
 * Converts a clip reference between JSON and AudioClip. Read accepts null, a bare string or an
 * object, and returns an empty string on success or a message saying what was wrong. It fills a
 * local clip and assigns it to the caller's only once everything has passed, so a failed read
 * leaves the old value alone. Write picks the shortest of the same three shapes.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

namespace Platform {

namespace {

std::string ReadName(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) return "clip name: expected a string, got " + JsonTypeName(j);
    out = j.get<std::string>();
    if (out.empty()) return "clip name is empty";
    return {};
}

std::string ReadLength(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return "clip length: expected seconds, got " + JsonTypeName(j);
    const double seconds = j.get<double>();
    // A clip that never ends or takes no time would make playback meaningless.
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > 86400.0) {
        return "clip length must be above 0 and at most a day";
    }
    out = static_cast<float>(seconds);
    return {};
}

}  // namespace

std::string FieldCodec<AudioClip>::Read(const nlohmann::json& j, AudioClip& out, FieldContext&) {
    AudioClip clip;
    if (j.is_null()) {
        out = clip;
        return {};
    }
    if (j.is_string()) {
        std::string err = ReadName(j, clip.name);
        if (!err.empty()) return err;
        out = clip;
        return {};
    }
    if (!j.is_object()) return "expected a clip name, {\"name\": ..., \"length\": ...} or null, got " + JsonTypeName(j);
    // Unknown keys are refused, so a misspelled "lenght" is reported instead of leaving the length
    // at 0 unnoticed.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "name" && it.key() != "length") return "clip: unknown key '" + it.key() + "'";
    }
    if (!j.contains("name")) return "clip: missing \"name\"";
    std::string err = ReadName(j["name"], clip.name);
    if (err.empty() && j.contains("length")) err = ReadLength(j["length"], clip.length);
    if (!err.empty()) return err;
    out = clip;
    return {};
}

nlohmann::json FieldCodec<AudioClip>::Write(const AudioClip& clip) {
    // An empty name becomes null even if a length is set. A length of 0 gives the bare string,
    // which Read turns back into 0.
    if (clip.empty()) return nullptr;
    if (clip.length <= 0.0f) return clip.name;
    return {{"name", clip.name}, {"length", clip.length}};
}

}  // namespace Platform
