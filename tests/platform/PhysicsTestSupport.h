#pragma once
// Helpers shared by the physics tests: a seeded generator of their own (so the
// cases are the same with every standard library) and shape builders.

#include "platform/math/Math.h"
#include "platform/physics/OrientedBox.h"

#include <cstdint>

namespace Platform::PhysicsTest {

// SplitMix64: tiny, fast, and identical everywhere.
class TestRandom {
public:
    explicit TestRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hi) {  // inclusive
        const auto span = static_cast<std::uint64_t>(hi - lo + 1);
        return lo + static_cast<int>(Next() % span);
    }
    bool Chance(float p) { return Unit() < p; }
    Vector3 InBox(float lo, float hi) { return {Range(lo, hi), Range(lo, hi), Range(lo, hi)}; }
    Vector3 Direction() {
        for (;;) {
            const Vector3 v = InBox(-1.0f, 1.0f);
            const float len = glm::length(v);
            if (len > 0.1f && len <= 1.0f) return v / len;
        }
    }
    Quaternion Rotation() { return Math::AngleAxis(Range(0.0f, 360.0f), Direction()); }

private:
    std::uint64_t state;
};

inline OrientedBox UnitCube(const Vector3& center, const Quaternion& rotation = Math::Identity()) {
    return OrientedBox{center, rotation, Vector3{0.5f, 0.5f, 0.5f}};
}

}  // namespace Platform::PhysicsTest
