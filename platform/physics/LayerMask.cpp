#include "platform/physics/LayerMask.h"

#include <array>

namespace Platform {

namespace {

// Layers 0..7 are the engine's own; the rest are named by the game.
std::array<std::string, LayerMask::LAYER_COUNT>& LayerNames() {
    static std::array<std::string, LayerMask::LAYER_COUNT> names = {
        "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    };
    return names;
}

// An unknown name becomes -1, which Bit turns into 0, so callers can OR the result unchecked.
std::uint32_t BitOfName(std::string_view name) { return LayerMask::Bit(LayerMask::NameToLayer(name)); }

}  // namespace

bool LayerMask::NameLayer(int layer, std::string_view name) {
    if (layer < FIRST_USER_LAYER || layer >= LAYER_COUNT || name.empty()) return false;
    const int named = NameToLayer(name);
    if (named == layer) return true;  // as it was: every engine of a game names its layers again
    if (named >= 0) return false;
    LayerNames()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

int LayerMask::NameToLayer(std::string_view name) {
    // An empty name would otherwise match every unnamed layer.
    if (name.empty()) return -1;
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (LayerNames()[static_cast<std::size_t>(layer)] == name) return layer;
    }
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return LayerNames()[static_cast<std::size_t>(layer)];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // Water (4) and UI (5) give 16 | 32 = 48; repeated names change nothing.
    for (std::string_view name : names) mask |= BitOfName(name);
    return mask;
}

std::uint32_t LayerMask::GetMask(const std::vector<std::string>& names) {
    std::uint32_t mask = 0;
    for (const std::string& name : names) mask |= BitOfName(name);
    return mask;
}

std::uint32_t LayerMask::Bit(int layer) {
    // Must precede the shift, which is undefined for negative counts or 32 and above.
    if (layer < 0 || layer >= LAYER_COUNT) return 0;
    return 1u << static_cast<unsigned>(layer);
}

}  // namespace Platform
