/*
 * Passes a footfall on to the current level's creature, which stays silent while it falls.
 */
#include "game/walk/TriggerFootsteps.h"

#include "game/level/Game.h"
#include "game/walk/Character.h"

namespace Plenara {

void TriggerFootsteps::TriggerFootstep() {
    const Game* game = Game::Instance(engine());
    if (game && game->character()) game->character()->TriggerFootstepSound();
}

}  // namespace Plenara
