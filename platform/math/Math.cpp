#include "platform/math/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Platform::Math {

namespace {
// Right for every value, except that a negative input can come back as +0.
float NearestOrEven(float v) {
    const float floorV = std::floor(v);
    const float diff = v - floorV;
    if (diff < 0.5f) return floorV;
    if (diff > 0.5f) return floorV + 1.0f;
    // Exactly half way: take the even neighbour.
    return std::fmod(floorV, 2.0f) == 0.0f ? floorV : floorV + 1.0f;
}
}  // namespace

float RoundHalfEven(float v) {
    // Rounding never changes the sign: -0.4 and -0.5 go to -0, not +0
    // (floor(-0.5) + 1 would give +0).
    return std::copysign(NearestOrEven(v), v);
}

Vector3 RoundHalfEven(const Vector3& v) { return {RoundHalfEven(v.x), RoundHalfEven(v.y), RoundHalfEven(v.z)}; }

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

Vector3 Normalized(const Vector3& v) {
    const float len = glm::length(v);
    if (len < 1e-5f) return Zero;
    return v / len;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqr = glm::dot(planeNormal, planeNormal);
    if (sqr < Epsilon * Epsilon) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / sqr);
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = glm::dot(onNormal, onNormal);
    if (sqr < Epsilon * Epsilon) return Zero;
    return onNormal * (glm::dot(v, onNormal) / sqr);
}

float Angle(const Vector3& a, const Vector3& b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    const float c = Clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * Rad2Deg;
}

float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis) {
    const float unsignedAngle = Angle(a, b);
    const float sign = glm::dot(axis, glm::cross(a, b)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 delta = target - current;
    const float dist = glm::length(delta);
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + delta / dist * maxDistance;
}

bool Approximately(const Vector3& a, const Vector3& b, float eps) {
    return Approximately(a.x, b.x, eps) && Approximately(a.y, b.y, eps) && Approximately(a.z, b.z, eps);
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = Normalized(axis);
    if (n == Zero) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(float x, float y, float z) { return AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward); }

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    // M = Ry * Rx * Rz; GLM stores columns, so element (row r, col c) is m[c][r].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = Clamp(-m[2][1], -1.0f, 1.0f);
    // The pitch's cosine from the other two entries of its column keeps the
    // angle precise near +-90 degrees, where asin flattens out.
    const float cosX = std::hypot(m[2][0], m[2][2]);
    const float x = std::atan2(sinX, cosX);
    float y;
    float z;
    if (cosX > 2.5e-4f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: roll and yaw share one axis; put it all into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Normalized(forward);
    if (f == Zero) return Identity();
    Vector3 r = Normalized(glm::cross(up, f));
    if (r == Zero) {
        // Up parallel to forward: any right perpendicular to forward will do.
        return FromToRotation(Forward, f);
    }
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    if (a == Zero || b == Zero) return Identity();
    return glm::normalize(glm::rotation(a, b));
}

Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion target = b;
    if (glm::dot(a, b) < 0.0f) target = -b;
    Quaternion r(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
                 a.z + (target.z - a.z) * t);
    return Normalized(r);
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // atan2 of the difference rotation's parts stays precise for tiny angles,
    // where acos of a dot product near 1 would round to zero.
    const Quaternion d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    const float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(v, std::fabs(d.w)) * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Normalized(const Quaternion& q) {
    const float len = glm::length(q);
    if (len < 1e-8f) return Identity();
    return q / len;
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

}  // namespace Platform::Math
