#include "game/art/BlockShading.h"

#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/render/Material.h"

namespace Plenara {

void BlockShading::Write(Platform::Material& material, const Platform::Vector3& up, const Platform::Vector3& right,
                         const Platform::Vector3& forward, float cameraDistance) {
    material.SetVector("_UpVector", Platform::Vector4(up, 0.0f));
    // The front tone goes with the creature's right axis, the side tone with its forward axis.
    material.SetVector("_FrontVector", Platform::Vector4(right, 0.0f));
    material.SetVector("_SideVector", Platform::Vector4(forward, 0.0f));
    material.SetFloat("_DistanceFallofStart", cameraDistance + 1.0f);
    material.SetFloat("_DistanceFallofEnd", cameraDistance + 6.0f);
}

void BlockShading::LateUpdate() {
    const Game* game = Game::Instance();
    if (!game || !game->character()) return;
    const Platform::Transform& creature = game->character()->transform();
    for (const auto& material : materials) {
        if (material) Write(*material, creature.up(), creature.right(), creature.forward(), game->CameraDistance());
    }
}

}  // namespace Plenara
