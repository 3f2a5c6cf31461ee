#pragma once
// The project's layer table. Components put themselves on layers by number; queries
// pick layers by name, so both sides meet here.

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
