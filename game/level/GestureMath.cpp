/*
 * Turns touch positions into camera amounts: each result is worked out first and clamped through
 * Bounded last, so it stays within its limit even for extreme input.
 */
#include "game/level/GestureMath.h"

#include <cmath>

namespace Plenara::GestureMath {

namespace {

constexpr float PINCH_PER_SIDE = 25.0f;

float Bounded(float value, float limit) {
    if (std::isnan(value)) return 0.0f;
    return Platform::Math::Clamp(value, -limit, limit);
}

// Lengths in double: a finger at 1e20 px squares past the float range.
double Distance(Platform::Vector2 a, Platform::Vector2 b) {
    const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

Platform::Vector2 BoundedDrag(Platform::Vector2 delta, float side) {
    return {Bounded(delta.x, side), Bounded(delta.y, side)};
}

float Pinch(Platform::Vector2 previousA, Platform::Vector2 previousB, Platform::Vector2 a, Platform::Vector2 b,
            float side) {
    // The negated test also refuses a NaN side.
    if (!(side > 0.0f)) return 0.0f;
    // Side 1000, fingers 600 apart and then 400: closing is 0.2 and the result 5. Spreading
    // fingers give a negative amount.
    const double closing = (Distance(previousA, previousB) - Distance(a, b)) / static_cast<double>(side);
    if (!std::isfinite(closing)) return 0.0f;
    return Bounded(static_cast<float>(closing) * PINCH_PER_SIDE, PINCH_PER_SIDE);
}

}  // namespace Plenara::GestureMath
