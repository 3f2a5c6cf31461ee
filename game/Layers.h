#pragma once
// Layer numbers the game's components put themselves on. The project's layer
// table names them, so physics queries can pick them by name.

namespace Plenara {

struct Layers {
    static constexpr int CharacterLayer = 8;
    static constexpr int CenterPointLayer = 9;
    static constexpr int PhysicsObjectLayer = 10;
    static constexpr int GravityFlipLayer = 11;
};

}  // namespace Plenara
