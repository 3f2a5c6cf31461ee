#pragma once
// The sound file: every effect of the game as synthesizer settings, in JSON,
// for a designer to edit (the format is in docs/sounds.md):
//   {"kinds":  {"footstep": {"loudness": -30}, ...},
//    "sounds": [{"clip": "footstep-1", "kind": "footstep", "seed": 3,
//                "layers": [{"wave": "noise", "frequency": 600, ...,
//                            "delay": 0.0}]}, ...]}
// A kind sets the loudness its effects are brought to; an effect may set its
// own "loudness" instead.

#include "platform/audio/synth/SoundEffect.h"
#include "platform/core/Fault.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Platform {

constexpr std::size_t MAX_SOUND_FILE_BYTES = 1024 * 1024;
constexpr std::size_t MAX_SOUND_LAYERS = 8;

// No fault, or what is wrong in the file, naming the sound.
Fault ReadSoundFile(const std::filesystem::path& file, std::vector<Synth::SoundEffect>& out);
// "" or what is wrong, naming the sound.
[[nodiscard]] std::string ParseSounds(const nlohmann::json& j, std::vector<Synth::SoundEffect>& out);

}  // namespace Platform
