/*
 * Ties the game's layer numbers to names; a new layer needs its own line here before scene files
 * can name it.
 */
#include "game/Layers.h"

#include "platform/physics/LayerMask.h"

namespace Plenara {

void Layers::NameGameLayers() {
    using Platform::LayerMask;
    LayerMask::NameLayer(CharacterLayer, "Character");
    LayerMask::NameLayer(CenterPointLayer, "CenterPoint");
    LayerMask::NameLayer(PhysicsObjectLayer, "PhysicsObject");
    LayerMask::NameLayer(GravityFlipLayer, "GravityFlip");
}

}  // namespace Plenara
