#pragma once
// The level's goal: a slowly spinning diamond over a trigger volume.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

namespace Platform {
class ParticleSystem;
}

namespace Plenara {

class Character;

class Goal : public ExtendedComponent {
public:
    static constexpr float SPIN_DEGREES_PER_SECOND = 45.0f;

    Platform::Transform* diamond = nullptr;
    Platform::ParticleSystem* particles = nullptr;
    // How many times the goal's particle effect was played.
    int particlePlays = 0;

    void ReportState(nlohmann::json& out) const override;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Platform::BoxCollider& other) override;

private:
    // Passes the level when `character` stands the goal's way up.
    void TryReach(const Character& character);
    const Character* CreatureInTrigger();

    // The creature entered the trigger the wrong way up and may not have left.
    bool creatureInside_ = false;
};

}  // namespace Plenara
