#pragma once
// Quads for things drawn as shapes rather than meshes: particles, sprites,
// lines, interface rectangles, icon strokes and text glyphs. Each vertex carries the
// shape's kind and sizes, and the shape shader cuts the shape out of its
// quad per pixel (soft disc, capsule stroke, rounded rectangle, ...), so the
// edges stay crisp at any size.

#include "platform/math/Math.h"

#include <cstddef>
#include <vector>

namespace Platform {

enum class ShapeKind : int {
    Solid = 0,
    Disc = 1,
    Stroke = 2,
    Square = 3,
    RoundedRect = 4,
    Ring = 5,
    Diamond = 6,
    Glow = 7,
    Shadow = 8,
    Band = 9,
    Glyph = 10,  // a letter cut from the font atlas's distance field
};

struct Stroke {
    Vector2 a{0.0f};
    Vector2 b{0.0f};
};

struct ShapeVertex {
    Vector3 position{0.0f};
    Color color{1.0f};
    Vector2 local{0.0f};  // where the vertex lies in the shape's own measure
    Vector4 shape{0.0f};  // kind, then up to three sizes
};

class ShapeGeometry {
public:
    void Clear() { vertices_.clear(); }
    std::size_t quadCount() const { return vertices_.size() / 4; }
    const std::vector<ShapeVertex>& vertices() const { return vertices_; }

    // A quad facing along right x up, `half` of its size on each side; the
    // local coordinates run from -1 to 1.
    void AddCard(const Vector3& center, const Vector3& right, const Vector3& up, const Vector2& half,
                 const Color& color, ShapeKind kind);
    // A capsule from a to b in the plane z = `z` (screen pixels for icons),
    // with `margin` pixels of room for the soft edge.
    void AddStroke2D(const Vector2& a, const Vector2& b, float radius, const Color& color, float margin = 1.0f,
                     float z = 0.0f);
    // A letter: the quad between two screen points shows the atlas between two texture points.
    void AddGlyph(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                  const Color& color);
    // A rectangle between two screen points with rounded corners.
    void AddRoundedRect(const Vector2& min, const Vector2& max, float cornerRadius, const Color& color);
    // A ribbon through world points, turned to face the eye, widths and
    // colours per point. Fewer than two points draw nothing.
    void AddRibbon(const std::vector<Vector3>& points, const std::vector<float>& widths,
                   const std::vector<Color>& colors, const Vector3& eye, bool loop);

private:
    void Vertex(const Vector3& p, const Color& c, const Vector2& local, const Vector4& shape) {
        vertices_.push_back({p, c, local, shape});
    }
    std::vector<ShapeVertex> vertices_;
};

}  // namespace Platform
