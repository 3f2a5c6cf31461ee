#pragma once
// A gravity-flip tile on a block face. A step that ends on it, standing the
// same way up, turns the creature's gravity over; its graphics spin slowly.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

namespace Plenara {

class Character;

class GravityFlip : public ExtendedComponent {
public:
    static constexpr float SPIN_DEGREES_PER_SECOND = 45.0f;

    Platform::Transform* graphics = nullptr;

    // Whether the tile faces the same way up as the creature.
    bool CheckIfBothAreFacingUp(const Character* character) const;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Plenara
