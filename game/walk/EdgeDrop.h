#pragma once
// Where a walk off an edge goes: a little way out over the edge, then
// straight down (along the walker's down) to the first thing below, and on
// to the node just ahead of that point. The creature's flat step follows it,
// and the level's drop marks show it, so both read the same rays.

#include "platform/math/Math.h"

#include <cstdint>
#include <optional>

namespace Platform {
class Physics;
}

namespace Plenara {

class CenterPoint;

struct EdgeDrop {
    Platform::Vector3 edge{0.0f};             // out over the edge, a little off the face
    std::optional<Platform::Vector3> ground;  // where the way down meets something; none over the void
    const CenterPoint* landing = nullptr;     // the node just ahead of the ground, if one is
    // The way down comes back onto the block the walk set out from (the
    // short reach past a flight of stairs): there is no way over this edge.
    bool ontoItsOwnBlock = false;
    // From a walker at `position` standing `up`, stepping along `step` (the
    // flat step's direction) from the node `start`; the way down meets only
    // colliders on `groundLayers`.
    static EdgeDrop Find(Platform::Physics& physics, const CenterPoint& start, const Platform::Vector3& position,
                         const Platform::Vector3& up, const Platform::Vector3& step, std::uint32_t groundLayers);

    // Probes start this far off the walker's face, so they never hit the face it stands on.
    static constexpr float FACE_LIFT = 0.1f;
    // Over the void the walk heads this deep below the edge: out of sight
    // before the step is taken back.
    static constexpr float VOID_DEPTH = 18.0f;
};

}  // namespace Plenara
