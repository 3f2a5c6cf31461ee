#pragma once
// One point of a walking path: where the creature's pivot passes, its up there,
// its facing, and the direction of its forward obstacle probe.

#include "platform/math/Math.h"

namespace Plenara {

class PathPoint {
public:
    Platform::Vector3 position{0.0f};
    Platform::Vector3 normal{0.0f};
    // Follows every write of the facing; the stairs up and down then aim it
    // along the stair's slope instead.
    Platform::Vector3 collidesForwardDirection{0.0f};

    const Platform::Vector3& direction() const { return direction_; }
    void SetDirection(const Platform::Vector3& value) {
        direction_ = value;
        collidesForwardDirection = value;
    }

    // The point placed by a frame at `origin` turned by `rotation`: the
    // position moves and turns, the three vectors only turn.
    PathPoint Transformed(const Platform::Vector3& origin, const Platform::Quaternion& rotation) const;
    // The same in place, with the rotation as a matrix: cheaper when one
    // frame places many points.
    void ApplyFrame(const Platform::Vector3& origin, const glm::mat3& rotation);

private:
    Platform::Vector3 direction_{0.0f};
};

}  // namespace Plenara
