#include "game/GameComponents.h"

#include "platform/core/Engine.h"

namespace Plenara {

void RegisterGameComponents(Platform::Engine& engine) {
    // The game's components join here as their subsystems land.
    (void)engine.registry();
}

}  // namespace Plenara
