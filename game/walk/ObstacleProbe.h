#pragma once
// What stands in the creature's way as it walks: a ray across the middle of
// its body along its way, from a little behind to a little ahead. The step
// turns back at what it meets (boxes aside, which it may push), and the
// level's drop marks leave out an edge whose walk down would meet something.

#include "platform/math/Math.h"

#include <cstdint>

namespace Platform {
class BoxCollider;
class GameObject;
class Physics;
}  // namespace Platform

namespace Plenara {

class CenterPoint;

struct ObstacleProbe {
    // The first collider on `layers` the probe meets for a walker at
    // `position` standing `up`, going along `direction`; null for none.
    static Platform::BoxCollider* Find(Platform::Physics& physics, const Platform::Vector3& position,
                                       const Platform::Vector3& up, const Platform::Vector3& direction,
                                       std::uint32_t layers);
    // Whether what the probe met stops a walk from `start`: anything but a
    // part of the block the walk starts on.
    static bool Stops(const Platform::GameObject& met, const CenterPoint* start);
};

}  // namespace Plenara
