#pragma once
// The layers the game's components put themselves on, and the masks its
// queries pick them with. A query names a mask here, so a misspelt layer is a
// compile error rather than a ray that silently hits nothing. The layers'
// names (what a scene file may write) are given to the platform's layer table
// by `NameGameLayers`, called when the game's components are registered.

#include <cstdint>

namespace Plenara {

struct Layers {
    static constexpr int CharacterLayer = 8;
    static constexpr int CenterPointLayer = 9;
    static constexpr int PhysicsObjectLayer = 10;
    static constexpr int GravityFlipLayer = 11;

    static constexpr std::uint32_t CharacterMask = 1u << CharacterLayer;
    static constexpr std::uint32_t CenterPointMask = 1u << CenterPointLayer;
    static constexpr std::uint32_t PhysicsObjectMask = 1u << PhysicsObjectLayer;
    static constexpr std::uint32_t GravityFlipMask = 1u << GravityFlipLayer;

    static void NameGameLayers();
};

}  // namespace Plenara
