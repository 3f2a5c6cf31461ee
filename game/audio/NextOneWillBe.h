#pragma once
// How a sound with clip variants picks the next one (see Sound::GetAudioClip).

#include "game/audio/NamedEnumField.h"

namespace Plenara {

enum class NextOneWillBe {
    Random = 0,                      // any variant
    RandomButNotSameAsPrevious = 1,  // any variant but the one played last
    NextOneInOrder = 2,              // the second variant (the first when there is only one)
};

inline constexpr std::array<const char*, 3> NEXT_ONE_WILL_BE_NAMES = {"Random", "RandomButNotSameAsPrevious",
                                                                      "NextOneInOrder"};

}  // namespace Plenara

namespace Platform {

template <>
struct FieldCodec<Plenara::NextOneWillBe> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, Plenara::NextOneWillBe& out, FieldContext&) {
        return Plenara::ReadNamedEnum(j, out, Plenara::NEXT_ONE_WILL_BE_NAMES);
    }
    static nlohmann::json Write(Plenara::NextOneWillBe v) {
        return Plenara::WriteNamedEnum(v, Plenara::NEXT_ONE_WILL_BE_NAMES);
    }
};

}  // namespace Platform
