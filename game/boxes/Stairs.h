#pragma once
// A stairs block. It has no settings: the block's up and right axes are the
// two faces over which its steps run, and its colliders are on child objects.
// A box resting on the up face (falling along the block's down axis) rides to
// the cell beside the -right face, one level lower; a box resting on the
// -right face (falling along the block's right axis) rides to the cell beside
// the up face, one level lower.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/math/Math.h"

namespace Plenara {

class Stairs : public ExtendedComponent {
public:
    // How closely a gravity must follow one of the two step axes (about 25.8
    // degrees) for the steps to face it.
    static constexpr float FACING_DOT = 0.9f;

    // Offset from the block's centre to the cell where a riding box ends.
    Platform::Vector3 StairsDown(const Platform::Vector3& gravity) const;
    // The axis about which a riding box's model tumbles.
    Platform::Vector3 RotationPivot(const Platform::Vector3& gravity) const;
    // The steps face a box falling along this gravity.
    bool IsFacingSteps(const Platform::Vector3& gravity) const;
};

}  // namespace Plenara
