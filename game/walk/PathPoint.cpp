#include "game/walk/PathPoint.h"

namespace Plenara {

PathPoint PathPoint::Transformed(const Platform::Vector3& origin, const Platform::Quaternion& rotation) const {
    PathPoint out = *this;
    out.ApplyFrame(origin, glm::mat3_cast(rotation));
    return out;
}

void PathPoint::ApplyFrame(const Platform::Vector3& origin, const glm::mat3& rotation) {
    // Everything is read before anything is written: interleaved, the packed
    // loads would wait on the stores to the neighbouring member.
    const Platform::Vector3 p = position;
    const Platform::Vector3 n = normal;
    const Platform::Vector3 d = direction_;
    const Platform::Vector3 probe = collidesForwardDirection;
    position = origin + rotation * p;
    normal = rotation * n;
    // Both turned on their own: the probe may differ from the facing.
    direction_ = rotation * d;
    collidesForwardDirection = rotation * probe;
}

}  // namespace Plenara
