/*
 * Detects a creature in the trigger by two routes, the enter event and an overlap query once a
 * step has ended. Both lead to TryReach, which checks the creature's orientation, then tells the
 * game, plays the particles and hides the diamond. Start looks up both children by name, and a
 * missing one is logged and skipped later.
 */
#include "game/pieces/Goal.h"

#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

#include <vector>

namespace Plenara {

void Goal::Start() {
    diamond = transform().Find("Diamond");
    if (!diamond) engine().log().Error("Goal's diamond not found");
    const Platform::Transform* effect = transform().Find("Particles");
    particles = effect ? effect->gameObject().GetComponent<Platform::ParticleSystem>() : nullptr;
    if (!particles) engine().log().Error("Goal's particle effect not found");
}

void Goal::Update() {
    const float degrees = SPIN_DEGREES_PER_SECOND * engine().time().deltaTime();
    // The turn is about the goal's own up axis, so spinning leaves that axis, and the test in
    // TryReach, unchanged.
    transform().SetRotation(Platform::Math::AngleAxis(degrees, transform().up()) * transform().rotation());
}

void Goal::StepEnded() {
    if (const Character* character = CreatureInTrigger()) TryReach(*character);
}

const Character* Goal::CreatureInTrigger() {
    auto* trigger = GetComponent<Platform::BoxCollider>();
    if (!trigger) return nullptr;
    std::vector<Platform::BoxCollider*> touching;
    engine().physics().OverlapCollider(*trigger, touching);
    for (const Platform::BoxCollider* collider : touching) {
        if (const auto* character = collider->gameObject().GetComponent<Character>()) return character;
    }
    return nullptr;
}

}  // namespace Plenara

namespace Plenara {

void Goal::OnTriggerEnter(Platform::BoxCollider& other) {
    const Character* character = other.gameObject().GetComponent<Character>();
    if (!character) return;
    TryReach(*character);
}

// Both axes have unit length, so the dot product is the cosine of the tilt: 0.9 allows about 25
// degrees, while a creature on an adjoining wall gives 0.
void Goal::TryReach(const Character& character) {
    // Reached only standing the same way up as the goal.
    if (!(glm::dot(transform().up(), character.transform().up()) > 0.9f)) return;
    if (Game* game = Game::Instance(engine())) game->LevelPassed();
    if (particles) {
        particles->Play();
        ++particlePlays;
    }
    if (diamond) diamond->gameObject().SetActive(false);
}

void Goal::ReportState(nlohmann::json& out) const {
    out["diamondShown"] = diamond && diamond->gameObject().activeSelf();
    out["particlePlays"] = particlePlays;
}

}  // namespace Plenara
