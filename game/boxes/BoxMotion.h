#pragma once
// Progress of the boxes' timed motions (slides, falls, stairs rides, undo
// animations) from 0 to 1.
//
// Progress summed from frame times in floats falls a hair short of 1 where the
// exact sum would reach it (twelve frames of 1/60 s over 0.2 s add up to
// 0.99999994), which would cost a whole extra frame; such a shortfall counts
// as arrived.

#include "platform/math/Math.h"

namespace Plenara::BoxMotion {

inline constexpr float ARRIVAL_SLACK = 1e-5f;

inline float Arrived(float progress) { return progress >= 1.0f - ARRIVAL_SLACK ? 1.0f : progress; }

// The part of `total` that `covered` makes up, clamped to 0..1; a motion of no
// length is complete at once.
inline float Fraction(float covered, float total) {
    if (!(total > Platform::Math::Epsilon)) return 1.0f;
    return Arrived(Platform::Math::Clamp01(covered / total));
}

// Progress moved on by `step`, clamped to 0..1.
inline float Advance(float progress, float step) { return Arrived(Platform::Math::Clamp01(progress + step)); }

}  // namespace Plenara::BoxMotion
