#pragma once
// The level's goal: a slowly spinning diamond over a trigger volume.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

namespace Platform {
class ParticleSystem;
}

namespace Plenara {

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
};

}  // namespace Plenara
