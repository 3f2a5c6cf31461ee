#include "platform/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
// Below this a local direction component is treated as exactly parallel to a slab,
// which keeps the divisions finite.
constexpr float PARALLEL_DIRECTION = 1e-12f;
// Rotation matrix entries this close to 0 or +-1 are snapped when all nine are.
constexpr float AXIS_SNAP = 1e-6f;
// Added to |R| in the separating-axis test so that nearly parallel edges, whose cross
// product is almost zero, cannot report a separation that is only rounding noise.
constexpr float SAT_PARALLEL_SLACK = 1e-6f;

const Vector3 BASIS[3] = {Math::Right, Math::Up, Math::Forward};

float MaxAbs(const Vector3& v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }

float MaxComponent(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }

Quaternion UnitRotation(const Quaternion& q) {
    const float length = std::sqrt(glm::dot(q, q));
    if (!(length > 1e-6f) || !std::isfinite(length)) return Math::Identity();
    return q * (1.0f / length);
}

bool NearAxisValue(float v) {
    const float a = std::fabs(v);
    return a < AXIS_SNAP || std::fabs(a - 1.0f) < AXIS_SNAP;
}

float SnapAxisValue(float v) {
    if (std::fabs(v) < AXIS_SNAP) return 0.0f;
    return v > 0.0f ? 1.0f : -1.0f;
}

// A whole number of quarter turns computed through a quaternion is off by an ulp or
// two; snapping keeps grid boxes on the grid exactly.
// Returns whether the axes were snapped onto the world's axes.
bool SnapQuarterTurns(Vector3 (&axes)[3]) {
    for (const Vector3& axis : axes) {
        for (int k = 0; k < 3; ++k) {
            if (!NearAxisValue(axis[k])) return false;
        }
    }
    for (Vector3& axis : axes) {
        for (int k = 0; k < 3; ++k) axis[k] = SnapAxisValue(axis[k]);
    }
    return true;
}

// World half-size of a box along each world axis.
Vector3 WorldExtent(const BoxFrame& box) {
    return glm::abs(box.axes[0]) * box.halfExtents.x + glm::abs(box.axes[1]) * box.halfExtents.y +
           glm::abs(box.axes[2]) * box.halfExtents.z;
}

// Position of a point relative to the box, in the box's own axes.
Vector3 ToLocal(const BoxFrame& box, const Vector3& point) {
    const Vector3 rel = point - box.center;
    return {Math::Dot(rel, box.axes[0]), Math::Dot(rel, box.axes[1]), Math::Dot(rel, box.axes[2])};
}

Vector3 DirectionToLocal(const BoxFrame& box, const Vector3& direction) {
    return {Math::Dot(direction, box.axes[0]), Math::Dot(direction, box.axes[1]), Math::Dot(direction, box.axes[2])};
}

bool IsInterior(const Vector3& local, const BoxFrame& box) {
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(local[i]) < box.halfExtents[i] - box.tolerance)) return false;
    }
    return true;
}

// Outward normal of the face a boundary point lies on (the face it is least inside of).
Vector3 NormalOfNearestFace(const Vector3& local, const BoxFrame& box) {
    int best = 0;
    float bestOutside = -INF;
    for (int i = 0; i < 3; ++i) {
        const float outside = std::fabs(local[i]) - box.halfExtents[i];
        if (outside > bestOutside) {
            bestOutside = outside;
            best = i;
        }
    }
    return local[best] < 0.0f ? -box.axes[best] : box.axes[best];
}

// The ray's parameter interval inside the box grown by its tolerance, and the true
// (ungrown) entry along the axis through which the ray reaches that grown box first.
struct SlabInterval {
    float enterGrown = -INF;
    float exitGrown = INF;
    float enterTrue = -INF;
    int enterAxis = -1;
};

bool ClipToSlabs(const Vector3& origin, const Vector3& direction, const BoxFrame& box, SlabInterval& slabs) {
    const float tol = box.tolerance;
    for (int i = 0; i < 3; ++i) {
        const float o = origin[i];
        const float d = direction[i];
        const float h = box.halfExtents[i];
        if (std::fabs(d) < PARALLEL_DIRECTION) {
            if (std::fabs(o) > h + tol) return false;
            continue;
        }
        const float inv = 1.0f / d;
        const float nearFace = d > 0.0f ? -h : h;
        const float grow = d > 0.0f ? -tol : tol;
        const float enterGrown = (nearFace + grow - o) * inv;
        const float exitGrown = (-nearFace - grow - o) * inv;
        if (enterGrown > slabs.enterGrown) {
            slabs.enterGrown = enterGrown;
            slabs.enterTrue = (nearFace - o) * inv;
            slabs.enterAxis = i;
        }
        slabs.exitGrown = std::min(slabs.exitGrown, exitGrown);
    }
    return slabs.enterGrown <= slabs.exitGrown && slabs.exitGrown >= 0.0f;
}

}  // namespace

float ContactTolerance(const Vector3& center, float radius) {
    return CONTACT_TOLERANCE_RELATIVE * std::max(1.0f, MaxAbs(center) + std::fabs(radius));
}

BoxFrame MakeFrame(const OrientedBox& box) {
    BoxFrame frame;
    frame.center = box.center;
    frame.halfExtents = glm::abs(box.halfExtents);
    const Quaternion q = UnitRotation(box.rotation);
    for (int i = 0; i < 3; ++i) frame.axes[i] = q * BASIS[i];
    frame.axisAligned = SnapQuarterTurns(frame.axes);
    frame.tolerance = ContactTolerance(frame.center, MaxComponent(frame.halfExtents));
    return frame;
}

Bounds3 WorldBounds(const BoxFrame& box) {
    const Vector3 extent = WorldExtent(box);
    return {box.center - extent, box.center + extent};
}

Bounds3 WorldBounds(const OrientedBox& box) { return WorldBounds(MakeFrame(box)); }

Bounds3 Grow(const Bounds3& bounds, float margin) {
    const Vector3 m{margin, margin, margin};
    return {bounds.min - m, bounds.max + m};
}

bool BoundsOverlap(const Bounds3& a, const Bounds3& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
           b.min.z <= a.max.z;
}

bool RaycastBox(const BoxFrame& box, const Vector3& origin, const Vector3& unitDirection, float maxDistance,
                RayBoxHit& hit) {
    if (!(maxDistance >= 0.0f)) return false;
    const Vector3 localOrigin = ToLocal(box, origin);
    // The game casts from inside trigger volumes and expects the next one.
    if (IsInterior(localOrigin, box)) return false;
    const Vector3 localDirection = DirectionToLocal(box, unitDirection);
    SlabInterval slabs;
    if (!ClipToSlabs(localOrigin, localDirection, box, slabs)) return false;
    if (slabs.enterGrown <= 0.0f) {
        // Not interior, yet within the grown box: the origin lies on the boundary.
        hit.distance = 0.0f;
        hit.normal = NormalOfNearestFace(localOrigin, box);
        return true;
    }
    const float distance = Math::Clamp(slabs.enterTrue, slabs.enterGrown, slabs.exitGrown);
    if (distance > maxDistance + box.tolerance) return false;
    const int axis = slabs.enterAxis;
    hit.distance = distance;
    hit.normal = localDirection[axis] > 0.0f ? -box.axes[axis] : box.axes[axis];
    return true;
}

bool RaycastBox(const OrientedBox& box, const Vector3& origin, const Vector3& unitDirection, float maxDistance,
                RayBoxHit& hit) {
    return RaycastBox(MakeFrame(box), origin, unitDirection, maxDistance, hit);
}

bool BoxesOverlap(const BoxFrame& a, const BoxFrame& b) {
    const float tol = std::max(a.tolerance, b.tolerance);
    if (a.axisAligned && b.axisAligned) {
        // Grid-aligned boxes, the common case: the face axes are the world's,
        // and no edge axis can separate what they do not.
        const Vector3 reach = WorldExtent(a) + WorldExtent(b) + Vector3(tol);
        const Vector3 gap = glm::abs(a.center - b.center);
        return gap.x <= reach.x && gap.y <= reach.y && gap.z <= reach.z;
    }
    const Vector3& ha = a.halfExtents;
    const Vector3& hb = b.halfExtents;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Math::Dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + SAT_PARALLEL_SLACK;
        }
    }
    const Vector3 t = ToLocal(a, b.center);

    for (int i = 0; i < 3; ++i) {
        const float rb = hb.x * absR[i][0] + hb.y * absR[i][1] + hb.z * absR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb + tol) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha.x * absR[0][j] + ha.y * absR[1][j] + ha.z * absR[2][j];
        const float tj = t.x * r[0][j] + t.y * r[1][j] + t.z * r[2][j];
        if (std::fabs(tj) > ra + hb[j] + tol) return false;
    }
    // Edge-edge axes a_i x b_j, written in a's frame. The axis is not unit length, so
    // the slack is scaled by its length to stay a distance.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const float separation = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            const float axisLength = std::sqrt(std::max(0.0f, 1.0f - r[i][j] * r[i][j]));
            if (separation > ra + rb + tol * axisLength) return false;
        }
    }
    return true;
}

bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b) { return BoxesOverlap(MakeFrame(a), MakeFrame(b)); }

bool SphereOverlapsBox(const Vector3& center, float radius, const BoxFrame& box) {
    if (!(radius >= 0.0f)) return false;
    const Vector3 local = ToLocal(box, center);
    const Vector3 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const Vector3 offset = local - closest;
    const float reach = radius + std::max(box.tolerance, ContactTolerance(center, radius));
    return Math::Dot(offset, offset) <= reach * reach;
}

bool SphereOverlapsBox(const Vector3& center, float radius, const OrientedBox& box) {
    return SphereOverlapsBox(center, radius, MakeFrame(box));
}

}  // namespace Platform
