#pragma once
// The six planes of what a camera sees, taken from its view-projection
// matrix (clip depth -1 to 1), for skipping what lies wholly outside. The
// tests are conservative: a box that straddles a plane, or that lies just
// outside near a corner where two planes meet, counts as seen.

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

#include <array>

namespace Platform {

class Frustum {
public:
    enum class Side { Inside, Straddling, Outside };

    // Sees everything: for frames without a camera.
    Frustum();
    static Frustum FromViewProjection(const glm::mat4& viewProjection);

    Side Classify(const Bounds& box) const;
    bool Sees(const Bounds& box) const { return Classify(box) != Side::Outside; }
    bool SeesSphere(const Vector3& center, float radius) const;

private:
    // Each plane as (normal, offset): a point p is inside where dot(n, p) + w >= 0.
    std::array<glm::vec4, 6> planes_{};
};

// The axis-aligned box around `box` once moved by `toWorld`.
Bounds TransformedBounds(const Bounds& box, const Matrix4x4& toWorld);
// The distance from `point` to the nearest point of `box` (0 inside it).
float DistanceTo(const Bounds& box, const Vector3& point);
// The distance from `point` to the farthest corner of `box`.
float FarthestDistance(const Bounds& box, const Vector3& point);

}  // namespace Platform
