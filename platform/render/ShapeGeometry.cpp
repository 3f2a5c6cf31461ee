/*
 * Builds quads as four consecutive vertices each in one list, which is why quadCount can divide by
 * four. The Add methods work out the corners and go round them in order, giving each corner its
 * own local coordinate and all four the same shape vector, from which the shader cuts the shape.
 */
#include "platform/render/ShapeGeometry.h"

#include <cmath>

namespace Platform {

namespace {

// Packs the kind as a float in x and the sizes in y, z and w; sizes a kind does not use stay 0.
Vector4 Kind(ShapeKind kind, float a = 0.0f, float b = 0.0f, float c = 0.0f) {
    return {static_cast<float>(static_cast<int>(kind)), a, b, c};
}

}  // namespace

void ShapeGeometry::AddCard(const Vector3& center, const Vector3& right, const Vector3& up, const Vector2& half,
                            const Color& color, ShapeKind kind) {
    const Vector3 r = right * half.x;
    const Vector3 u = up * half.y;
    const Vector4 shape = Kind(kind);
    Vertex(center - r - u, color, {-1.0f, -1.0f}, shape);
    Vertex(center + r - u, color, {1.0f, -1.0f}, shape);
    Vertex(center + r + u, color, {1.0f, 1.0f}, shape);
    Vertex(center - r + u, color, {-1.0f, 1.0f}, shape);
}

void ShapeGeometry::AddStroke2D(const Vector2& a, const Vector2& b, float radius, const Color& color, float margin,
                                float z) {
    const Vector2 d = b - a;
    const float length = glm::length(d);
    // A stroke this short is a dot, so any direction will do, and a division by nearly zero is
    // avoided.
    const Vector2 along = length > 1e-6f ? d / length : Vector2(1.0f, 0.0f);
    const Vector2 across{-along.y, along.x};
    const float halfLength = 0.5f * length;
    // Room for the round cap and the soft edge: from (0, 0) to (6, 0) with radius 1 and margin 1,
    // ex is 5 and ey is 2, so the quad spans x -2 to 8 and y -2 to 2.
    const float ex = halfLength + radius + margin;
    const float ey = radius + margin;
    const Vector2 c = (a + b) * 0.5f;
    const Vector4 shape = Kind(ShapeKind::Stroke, halfLength, radius);
    auto corner = [&](float sx, float sy) {
        const Vector2 p = c + along * (sx * ex) + across * (sy * ey);
        Vertex({p.x, p.y, z}, color, {sx * ex, sy * ey}, shape);
    };
    corner(-1.0f, -1.0f);
    corner(1.0f, -1.0f);
    corner(1.0f, 1.0f);
    corner(-1.0f, 1.0f);
}

void ShapeGeometry::AddGlyph(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                             const Color& color) {
    const Vector4 shape = Kind(ShapeKind::Glyph);
    // The min.y edge takes uvMax.y, so v runs against the quad's y.
    Vertex({min.x, min.y, 0.0f}, color, {uvMin.x, uvMax.y}, shape);
    Vertex({max.x, min.y, 0.0f}, color, {uvMax.x, uvMax.y}, shape);
    Vertex({max.x, max.y, 0.0f}, color, {uvMax.x, uvMin.y}, shape);
    Vertex({min.x, max.y, 0.0f}, color, {uvMin.x, uvMin.y}, shape);
}

void ShapeGeometry::AddRoundedRect(const Vector2& min, const Vector2& max, float cornerRadius, const Color& color) {
    const Vector2 half = (max - min) * 0.5f;
    const Vector2 c = (min + max) * 0.5f;
    constexpr float margin = 1.0f;
    // The quad outgrows the rectangle by the margin while the shape vector keeps the true half
    // size: 10 by 4 gives half (5, 2) and local corners at 6 and 3.
    const Vector2 e = half + Vector2(margin);
    const Vector4 shape = Kind(ShapeKind::RoundedRect, half.x, half.y, cornerRadius);
    Vertex({c.x - e.x, c.y - e.y, 0.0f}, color, {-e.x, -e.y}, shape);
    Vertex({c.x + e.x, c.y - e.y, 0.0f}, color, {e.x, -e.y}, shape);
    Vertex({c.x + e.x, c.y + e.y, 0.0f}, color, {e.x, e.y}, shape);
    Vertex({c.x - e.x, c.y + e.y, 0.0f}, color, {-e.x, e.y}, shape);
}

// Widths and colors are indexed like points and must be at least as long.
void ShapeGeometry::AddRibbon(const std::vector<Vector3>& points, const std::vector<float>& widths,
                              const std::vector<Color>& colors, const Vector3& eye, bool loop) {
    const std::size_t n = points.size();
    if (n < 2) return;
    auto sideAt = [&](std::size_t i) {
        // An open ribbon's end stands in for its missing neighbour; a loop wraps round, so its
        // seam bends like any other point.
        const std::size_t prev = i > 0 ? i - 1 : (loop ? n - 1 : 0);
        const std::size_t next = i + 1 < n ? i + 1 : (loop ? 0 : n - 1);
        const Vector3 tangent = Math::Normalized(points[next] - points[prev]);
        Vector3 side = Math::Normalized(Math::Cross(tangent, eye - points[i]));
        // A tangent pointing at the eye leaves no sideways direction; up keeps the ribbon from
        // collapsing there.
        if (side == Vector3(0.0f)) side = Math::Up;
        return side * (0.5f * widths[i]);
    };
    const Vector4 shape = Kind(ShapeKind::Band);
    const std::size_t segments = loop ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t j = (i + 1) % n;
        // Both segments at a shared point get the same offset from sideAt, so their quads meet
        // without a gap.
        const Vector3 si = sideAt(i);
        const Vector3 sj = sideAt(j);
        Vertex(points[i] - si, colors[i], {0.0f, -1.0f}, shape);
        Vertex(points[j] - sj, colors[j], {0.0f, -1.0f}, shape);
        Vertex(points[j] + sj, colors[j], {0.0f, 1.0f}, shape);
        Vertex(points[i] + si, colors[i], {0.0f, 1.0f}, shape);
    }
}

}  // namespace Platform
