#pragma once
// The camera amounts of a two-finger frame, kept finite: a touch reported far
// off the screen must not carry the camera's angles or distance away, or turn
// them into values that are no number at all.

#include "platform/math/Math.h"

namespace Plenara::GestureMath {

// The movement of the fingers' midpoint, at most a screen side either way
// per frame; a movement that is no number counts as none.
Platform::Vector2 BoundedDrag(Platform::Vector2 delta, float side);

// How far two fingers pinched in this frame, in camera-distance units: 25
// for a whole screen side of closing; 0 when the positions give no finite
// answer.
float Pinch(Platform::Vector2 previousA, Platform::Vector2 previousB, Platform::Vector2 a, Platform::Vector2 b,
            float side);

}  // namespace Plenara::GestureMath
