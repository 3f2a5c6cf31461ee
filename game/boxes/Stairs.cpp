#include "game/boxes/Stairs.h"

#include "platform/core/GameObject.h"

namespace Plenara {

namespace Math = Platform::Math;
using Platform::Vector3;

Vector3 Stairs::StairsDown(const Vector3& gravity) const {
    const Vector3 diagonal = Math::Normalized(transform().up()) - Math::Normalized(transform().right());
    // Taking away the part along the gravity leaves the sideways step; the drop
    // of one level is the box's own fall.
    return Math::ProjectOnPlane(diagonal, -gravity);
}

Vector3 Stairs::RotationPivot(const Vector3& gravity) const { return Math::Cross(StairsDown(gravity), gravity); }

bool Stairs::IsFacingSteps(const Vector3& gravity) const {
    const Vector3 g = Math::Normalized(gravity);
    if (Math::Dot(g, -transform().up()) > FACING_DOT) return true;
    return Math::Dot(g, transform().right()) > FACING_DOT;
}

}  // namespace Plenara
