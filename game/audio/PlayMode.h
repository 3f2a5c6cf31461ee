#pragma once
// What a sound does when asked to play (see Sound::Play).

#include "game/audio/NamedEnumField.h"

namespace Plenara {

enum class PlayMode {
    Play = 0,         // pick the clip and (re)start the source
    PlayOneShot = 1,  // play the clip once on top of whatever the source plays
    CutOld = 2,       // restart with a new random volume, cutting a play in progress
    CutNew = 3,       // like CutOld, but not while the source still plays
};

inline constexpr std::array<const char*, 4> PLAY_MODE_NAMES = {"Play", "PlayOneShot", "CutOld", "CutNew"};

}  // namespace Plenara

namespace Platform {

template <>
struct FieldCodec<Plenara::PlayMode> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, Plenara::PlayMode& out, FieldContext&) {
        return Plenara::ReadNamedEnum(j, out, Plenara::PLAY_MODE_NAMES);
    }
    static nlohmann::json Write(Plenara::PlayMode v) { return Plenara::WriteNamedEnum(v, Plenara::PLAY_MODE_NAMES); }
};

}  // namespace Platform
