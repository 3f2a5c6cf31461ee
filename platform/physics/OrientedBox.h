#pragma once
// Exact geometry of oriented boxes: ray entry, box-box and sphere-box overlap.
//
// Boxes are closed sets. Every test accepts contacts within a small tolerance that
// grows with the size and distance from the world origin of the shapes involved,
// so that faces meeting exactly on the level's grid count as touching even after
// rotations and float rounding have moved them by a few ulps.

#include "platform/math/Math.h"

namespace Platform {

struct OrientedBox {
    Vector3 center{0.0f, 0.0f, 0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
};

// Closed axis-aligned bounds.
struct Bounds3 {
    Vector3 min{0.0f, 0.0f, 0.0f};
    Vector3 max{0.0f, 0.0f, 0.0f};
};

// A box with its rotation expanded into three unit axes: the form the tests work
// on, so a world converts a box once when it moves rather than at every query.
struct BoxFrame {
    Vector3 center{0.0f, 0.0f, 0.0f};
    Vector3 axes[3] = {Math::Right, Math::Up, Math::Forward};  // world directions of local x, y, z
    Vector3 halfExtents{0.0f, 0.0f, 0.0f};
    float tolerance = 0.0f;    // contact slack of this box, see ContactTolerance
    bool axisAligned = false;  // set by MakeFrame when its axes are the world's, in some order and sign
};

struct RayBoxHit {
    float distance = 0.0f;
    Vector3 normal{0.0f, 0.0f, 0.0f};  // outward normal of the face the ray enters
};

inline constexpr float CONTACT_TOLERANCE_RELATIVE = 1e-5f;

// Slack for contacts of a shape of the given radius at the given place: relative to
// the largest coordinate the arithmetic sees, never below CONTACT_TOLERANCE_RELATIVE.
float ContactTolerance(const Vector3& center, float radius);

// Normalises the rotation (identity when it has no length) and snaps rotations that
// are a whole number of quarter turns to exact axes, so grid-aligned boxes stay exact.
BoxFrame MakeFrame(const OrientedBox& box);

Bounds3 WorldBounds(const BoxFrame& box);
Bounds3 WorldBounds(const OrientedBox& box);
Bounds3 Grow(const Bounds3& bounds, float margin);
bool BoundsOverlap(const Bounds3& a, const Bounds3& b);

// The ray origin + t * unitDirection, 0 <= t <= maxDistance, against the box.
// An origin strictly inside the box never hits it. An origin on the boundary hits at
// distance 0 with the normal of the face it lies on; otherwise the hit is where the
// ray enters, with the outward normal of the entered face.
bool RaycastBox(const BoxFrame& box, const Vector3& origin, const Vector3& unitDirection, float maxDistance,
                RayBoxHit& hit);
bool RaycastBox(const OrientedBox& box, const Vector3& origin, const Vector3& unitDirection, float maxDistance,
                RayBoxHit& hit);

// Separating-axis test over the 15 axes; touching counts as overlapping.
bool BoxesOverlap(const BoxFrame& a, const BoxFrame& b);
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b);

// Closest point of the box to the centre; touching counts as overlapping.
bool SphereOverlapsBox(const Vector3& center, float radius, const BoxFrame& box);
bool SphereOverlapsBox(const Vector3& center, float radius, const OrientedBox& box);

}  // namespace Platform
