#pragma once
// The project's layer table. Components put themselves on layers by number and
// queries pick them by mask; scene files may name a layer. The platform names
// its own layers (0..7); a game names the ones it uses (8..31) with NameLayer
// when it starts, so the platform never spells the game's words.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class LayerMask {
public:
    static constexpr int LAYER_COUNT = 32;
    // Every layer: the default mask of every query.
    static constexpr std::uint32_t AllLayers = ~0u;

    static constexpr int FIRST_USER_LAYER = 8;

    // Gives a user layer (8..31) its name; false, and nothing named, for a
    // layer outside that range, an empty name, or a name another layer has.
    static bool NameLayer(int layer, std::string_view name);
    // The layer with this exact name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for an unnamed layer or a number outside 0..31.
    static std::string_view LayerToName(int layer);
    // Mask with the bit of every named layer set; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static std::uint32_t GetMask(const std::vector<std::string>& names);
    // The mask bit of one layer; 0 for a number outside 0..31, so such a layer
    // matches no mask at all.
    static std::uint32_t Bit(int layer);
};

}  // namespace Platform
