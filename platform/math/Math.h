#pragma once
// The world's conventions, in one place.
//
// The world is left-handed: x right, y up, z forward. A positive angle about an
// axis turns clockwise as seen from the tip of the axis looking back towards the
// origin, so +90 degrees about up turns forward (+z) into right (+x). GLM's
// rotation formulas give exactly that when we read its axes this way, so we use
// them unchanged and never mirror anything. Angles are degrees at this API and
// radians only inside it. Nothing else in the code re-derives these rules.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace Platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;
using Color = glm::vec4;

namespace Math {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 One{1.0f, 1.0f, 1.0f};

inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// --- scalars ---------------------------------------------------------------

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> -0),
// independent of the floating-point rounding mode.
float RoundHalfEven(float v);
inline int RoundToInt(float v) { return static_cast<int>(RoundHalfEven(v)); }
Vector3 RoundHalfEven(const Vector3& v);

inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Where v lies between a and b, clamped to 0..1; 0 when a equals b.
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// Wraps t into [0, length).
float Repeat(float t, float length);
// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }

// --- vectors ---------------------------------------------------------------

inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
inline Color LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }
inline Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Unit vector, or zero for a vector too short to normalise.
Vector3 Normalized(const Vector3& v);
inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
// Left-handed reading of the usual formula: Cross(Up, Forward) == Right.
inline Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
// Unsigned angle between two vectors in degrees, 0..180; 0 if either is zero.
float Angle(const Vector3& a, const Vector3& b);
// Angle from a to b seen about axis, in degrees, -180..180.
float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
bool Approximately(const Vector3& a, const Vector3& b, float eps = 1e-5f);

// --- rotations -------------------------------------------------------------

Quaternion AngleAxis(float degrees, const Vector3& axis);
// Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw):
// Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
// The inverse of Euler: each angle in [0, 360), x chosen in [-90, 90] (wrapped).
Vector3 EulerAngles(const Quaternion& q);
// Rotation whose forward (+z) points along forward and whose up lies in the
// plane of forward and up. Identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);
// Shortest rotation carrying direction from onto direction to.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Normalised linear interpolation along the shorter arc; t clamped to 0..1.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Angle in degrees between two rotations, 0..180.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
inline Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }
Quaternion Normalized(const Quaternion& q);

// Translation * rotation * scale.
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

}  // namespace Math
}  // namespace Platform
