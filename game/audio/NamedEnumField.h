#pragma once
// Reading and writing the game's enumerations in scene data by name
// ("CutOld"), so sound settings read as what they mean. The integer value is
// accepted too, as the engine writes enumerations it knows nothing about.

#include "platform/core/FieldCodec.h"

#include <array>
#include <cstddef>
#include <string>

namespace Plenara {

template <typename E, std::size_t N>
[[nodiscard]] std::string ReadNamedEnum(const nlohmann::json& j, E& out, const std::array<const char*, N>& names) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        for (std::size_t i = 0; i < N; ++i) {
            if (text == names[i]) {
                out = static_cast<E>(i);
                return {};
            }
        }
        std::string known;
        for (std::size_t i = 0; i < N; ++i) known += (i ? ", " : "") + std::string(names[i]);
        return "unknown value '" + text + "' (expected one of " + known + ")";
    }
    if (j.is_number_integer()) {
        const long long value = j.get<long long>();
        if (value < 0 || value >= static_cast<long long>(N))
            return "value " + std::to_string(value) + " is out of range";
        out = static_cast<E>(value);
        return {};
    }
    return "expected a name or an integer, got " + Platform::JsonTypeName(j);
}

template <typename E, std::size_t N>
nlohmann::json WriteNamedEnum(E value, const std::array<const char*, N>& names) {
    const auto index = static_cast<long long>(value);
    if (index >= 0 && index < static_cast<long long>(N)) return names[static_cast<std::size_t>(index)];
    return index;
}

}  // namespace Plenara
