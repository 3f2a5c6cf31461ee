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

    // Called when a step has come to rest. A creature that touched the trigger
    // the wrong way up (on the wall beside a goal in a corner) and then turned
    // onto the goal never leaves the trigger, so it gets no enter; nor does one
    // put back inside it by a snapshot. Here it is seen all the same.
    void StepEnded();

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Platform::BoxCollider& other) override;

private:
    // Passes the level when `character` stands the goal's way up.
    void TryReach(const Character& character);
    const Character* CreatureInTrigger();
};

}  // namespace Plenara
