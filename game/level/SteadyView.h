#pragma once
// The steady view's geometry: the frame the camera sits in when it keeps the
// world's up over side walls, and the steps that follow the screen's
// diagonals as the player sees them rather than the creature's own frame.

#include "game/level/Swipe.h"
#include "platform/math/Math.h"

#include <functional>

namespace Plenara {

namespace SteadyView {

// The creature's frame tipped back towards the world's up: on a floor it is
// the creature's own, on a side wall its up is the world's, and from there to
// an underside it turns, eased, until it is the creature's own again. A
// continuous function of the creature's rotation, so a smooth walk gives a
// smooth view.
Platform::Quaternion Frame(const Platform::Quaternion& creature);

// Projects a world point to the screen (pixels, y up).
using Projection = std::function<Platform::Vector3(const Platform::Vector3&)>;

// The step a swipe asks for, seen on screen: the four ways along the face
// (±forward, ±right) are matched with the four diagonals, opposite ways with
// opposite diagonals, so that together they lie nearest their diagonals.
Platform::Vector3 StepAlongDiagonal(Swipe swipe, const Projection& project, const Platform::Vector3& position,
                                    const Platform::Vector3& forward, const Platform::Vector3& right);

}  // namespace SteadyView

}  // namespace Plenara
