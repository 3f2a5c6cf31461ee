#include "game/pieces/Goal.h"

#include "platform/core/Engine.h"

namespace Plenara {

void Goal::Start() {
    diamond = transform().Find("Diamond");
    if (!diamond) engine().log().Error("Goal's diamond not found");
    particles = transform().Find("Particles");
    if (!particles) engine().log().Error("Goal's particle effect not found");
}

void Goal::Update() {
    const float degrees = SPIN_DEGREES_PER_SECOND * engine().time().deltaTime();
    transform().SetRotation(Platform::Math::AngleAxis(degrees, transform().up()) * transform().rotation());
}

}  // namespace Plenara
