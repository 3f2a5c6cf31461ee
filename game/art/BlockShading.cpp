/*
 * Copies the creature's three axes and the camera's distance into two lists of materials, one list
 * in Update and the other in LateUpdate, through the same Write.
 */
#include "game/art/BlockShading.h"

#include "game/level/Game.h"
#include "game/pieces/Piece.h"
#include "game/walk/Character.h"
#include "platform/render/Material.h"

namespace Plenara {

void BlockShading::Update() { Write(pieceMaterials); }

void BlockShading::LateUpdate() { Write(materials); }

void BlockShading::Write(const std::vector<std::shared_ptr<Platform::Material>>& list) const {
    // Without a level or a creature nothing is written, and the materials keep their last values.
    const Game* game = Game::Instance(engine());
    const Character* character = Character::Instance(engine());
    if (!game || !character) return;
    const Platform::Transform& creature = character->transform();
    for (const auto& material : list) {
        if (material)
            Piece::WriteShading(*material, creature.up(), creature.right(), creature.forward(), game->CameraDistance());
    }
}

}  // namespace Plenara
