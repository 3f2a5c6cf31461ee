#include "platform/services/Random.h"

#include <utility>

namespace Platform {

namespace {
constexpr std::uint64_t MULTIPLIER = 6364136223846793005ULL;
// Value() divides the top 24 bits by their maximum: every float it can
// return is exact, and 0 and 1 are both reachable.
constexpr float VALUE_DIVISOR = 16777215.0f;
}  // namespace

void Random::Seed(std::uint64_t seed, std::uint64_t stream) {
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    NextUInt();
    state_ += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * MULTIPLIER + increment_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::Value() { return static_cast<float>(NextUInt() >> 8u) / VALUE_DIVISOR; }

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    if (!(minInclusive < maxInclusive)) return minInclusive;
    // Double arithmetic keeps the span finite even for bounds near the float
    // limits; the clamp covers the last rounding step back to float.
    const double span = static_cast<double>(maxInclusive) - static_cast<double>(minInclusive);
    const double t = static_cast<double>(Value());
    const auto result = static_cast<float>(static_cast<double>(minInclusive) + span * t);
    if (!(result >= minInclusive)) return minInclusive;
    if (result > maxInclusive) return maxInclusive;
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span of two ints always fits 32 unsigned bits.
    const auto span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
    const std::int64_t result = static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(Below(span));
    return static_cast<int>(result);
}

std::uint32_t Random::Below(std::uint32_t bound) {
    if (bound == 0) return 0;
    // Reject the lowest (2^32 mod bound) outputs so that every residue is
    // hit by exactly the same number of raw values.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t r = NextUInt();
        if (r >= threshold) return r % bound;
    }
}

}  // namespace Platform
