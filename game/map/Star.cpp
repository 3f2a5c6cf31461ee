/*
 * Scales the turn by frame time, so frame rate doesn't matter.
 */
#include "game/map/Star.h"

#include "platform/core/Engine.h"

namespace Plenara {

void Star::Update() { transform().Rotate(Platform::Math::Up, DEGREES_PER_SECOND * engine().time().deltaTime()); }

}  // namespace Plenara
