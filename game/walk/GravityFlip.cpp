/*
 * Prepares the tile's layer and trigger once, then spins its graphics by frame time; without a
 * "Graphics" child nothing spins.
 */
#include "game/walk/GravityFlip.h"

#include "game/Layers.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace Plenara {

void GravityFlip::Awake() {
    gameObject().SetLayer(Layers::GravityFlipLayer);
    // A box collider already on the object keeps its own size and settings.
    if (!gameObject().GetComponent<Platform::BoxCollider>()) {
        auto* trigger = gameObject().AddComponent<Platform::BoxCollider>();
        trigger->size = Platform::Vector3{0.5f};
        trigger->isTrigger = true;
        trigger->Refresh();
    }
    graphics = transform().Find("Graphics");
}

bool GravityFlip::CheckIfBothAreFacingUp(const Character* character) const {
    // For unit vectors, 0.9 allows a tilt of up to about 25 degrees.
    return character && glm::dot(transform().up(), character->transform().up()) > 0.9f;
}

void GravityFlip::Update() {
    if (!graphics) return;
    const float degrees = SPIN_DEGREES_PER_SECOND * engine().time().deltaTime();
    graphics->SetRotation(Platform::Math::AngleAxis(degrees, transform().up()) * graphics->rotation());
}

}  // namespace Plenara
