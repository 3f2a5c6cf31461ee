#include "platform/render/Frustum.h"

#include <glm/gtc/matrix_access.hpp>

#include <algorithm>
#include <cmath>

namespace Platform {

Frustum::Frustum() {
    planes_.fill(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));  // 0·p + 1 >= 0 everywhere
}

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
    // A clip-space point is seen where -w <= x, y, z <= w; each side is a
    // plane in world space made of the matrix's rows (GLM stores columns).
    const glm::vec4 x = glm::row(m, 0), y = glm::row(m, 1), z = glm::row(m, 2), w = glm::row(m, 3);
    Frustum f;
    f.planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (glm::vec4& p : f.planes_) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
    return f;
}

Frustum::Side Frustum::Classify(const Bounds& box) const {
    const Vector3 center = box.center();
    const Vector3 half = box.size() * 0.5f;
    Side side = Side::Inside;
    for (const glm::vec4& p : planes_) {
        const Vector3 n(p);
        const float distance = glm::dot(n, center) + p.w;
        const float reach = glm::dot(glm::abs(n), half);
        if (distance < -reach) return Side::Outside;
        if (distance < reach) side = Side::Straddling;
    }
    return side;
}

bool Frustum::SeesSphere(const Vector3& center, float radius) const {
    return std::all_of(planes_.begin(), planes_.end(),
                       [&](const glm::vec4& p) { return glm::dot(Vector3(p), center) + p.w >= -radius; });
}

Bounds TransformedBounds(const Bounds& box, const Matrix4x4& toWorld) {
    // The box's centre moves as a point; its half size grows by the absolute
    // matrix, which bounds every rotated corner.
    const Vector3 center(toWorld * Vector4(box.center(), 1.0f));
    const glm::mat3 linear(toWorld);
    glm::mat3 magnitude;
    for (int c = 0; c < 3; ++c) magnitude[c] = glm::abs(linear[c]);
    const Vector3 half = magnitude * (box.size() * 0.5f);
    return {center - half, center + half};
}

float DistanceTo(const Bounds& box, const Vector3& point) {
    const Vector3 outside = glm::max(glm::max(box.min - point, point - box.max), Vector3(0.0f));
    return glm::length(outside);
}

float FarthestDistance(const Bounds& box, const Vector3& point) {
    const Vector3 far = glm::max(glm::abs(box.min - point), glm::abs(box.max - point));
    return glm::length(far);
}

}  // namespace Platform
