/*
 * Passes a footfall on to the engine's Character when there is one.
 */
#include "game/walk/TriggerFootsteps.h"

#include "game/walk/Character.h"

namespace Plenara {

void TriggerFootsteps::TriggerFootstep() {
    if (Character* character = Character::Instance(engine())) character->TriggerFootstepSound();
}

}  // namespace Plenara
