/*
 * Turns simple shapes into vertices and indices of one growing mesh. The shapes end in AddVertex,
 * which applies the current transform and colour and fills all four vertex arrays together, and in
 * AddTriangleIndices, which joins the vertices. Flat shapes go through AddTriangle or AddQuad and
 * get their own vertices per polygon, while spheres and cylinder sides compute smooth normals
 * themselves. Build hands the mesh over and starts another, but colour and transform stay set for
 * the next one.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>

namespace Platform {

namespace {

constexpr float TWO_PI = 2.0f * Math::PI;

float Angle(int i, int n) { return TWO_PI * static_cast<float>(i) / static_cast<float>(n); }

}  // namespace

void MeshBuilder::SetTransform(const Matrix4x4& transform) {
    transform_ = transform;
    // Normals need the inverse transpose to stay perpendicular under uneven scale: scaling x by 2
    // turns the normal (1, 1, 0) into (0.5, 1, 0) before it is normalised. The matrix must be
    // invertible, so no axis may be scaled to zero.
    normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(transform)));
}

Vector3 MeshBuilder::Direction(const Vector3& n) const { return Math::Normalized(normalMatrix_ * n); }

// Each call adds one entry to every vertex array, so they stay equally long as long as vertices
// are added here.
std::uint32_t MeshBuilder::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
    mesh_->positions.push_back(Point(position));
    mesh_->normals.push_back(Direction(normal));
    mesh_->colors.push_back(color_);
    mesh_->uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh_->positions.size() - 1);
}

void MeshBuilder::AddTriangleIndices(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
}

// The normal is worked out before the transform, and AddVertex then turns it along with the
// points.
void MeshBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 n = Math::Normalized(Math::Cross(b - a, c - a));
    const std::uint32_t i = AddVertex(a, n, {0.0f, 0.0f});
    AddVertex(b, n, {1.0f, 0.0f});
    AddVertex(c, n, {1.0f, 1.0f});
    AddTriangleIndices(i, i + 1, i + 2);
}

// Split along the diagonal a-c. The normal comes from a, b and c alone, so d should lie in their
// plane.
void MeshBuilder::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    const Vector3 n = Math::Normalized(Math::Cross(b - a, c - a));
    const std::uint32_t i = AddVertex(a, n, {0.0f, 0.0f});
    AddVertex(b, n, {1.0f, 0.0f});
    AddVertex(c, n, {1.0f, 1.0f});
    AddVertex(d, n, {0.0f, 1.0f});
    AddTriangleIndices(i, i + 1, i + 2);
    AddTriangleIndices(i, i + 2, i + 3);
}

// The normal should have unit length, since the 0.9 test picks the helper by its y part. A helper
// parallel to the normal would give a zero cross product, so faces pointing nearly straight up or
// down use Forward instead. For a normal along x, the width runs along z and the height along y.
void MeshBuilder::AddFace(const Vector3& center, const Vector3& normal, float width, float height) {
    // Two in-plane axes with Cross(u, v) == normal.
    const Vector3 helper = std::fabs(normal.y) > 0.9f ? Math::Forward : Math::Up;
    const Vector3 u = Math::Normalized(Math::Cross(helper, normal)) * (0.5f * width);
    const Vector3 v = Math::Normalized(Math::Cross(normal, u)) * (0.5f * height);
    AddQuad(center - u - v, center + u - v, center + u + v, center - u + v);
}

// Six separate faces make 24 vertices and 36 indices; corners are not shared because each face
// needs its own flat normal. Width and height are passed to match the axes AddFace picks for each
// normal.
void MeshBuilder::AddBox(const Vector3& center, const Vector3& size) {
    const Vector3 h = size * 0.5f;
    AddFace(center + Vector3(h.x, 0, 0), Math::Right, size.z, size.y);
    AddFace(center - Vector3(h.x, 0, 0), Math::Left, size.z, size.y);
    AddFace(center + Vector3(0, h.y, 0), Math::Up, size.x, size.z);
    AddFace(center - Vector3(0, h.y, 0), Math::Down, size.x, size.z);
    AddFace(center + Vector3(0, 0, h.z), Math::Forward, size.x, size.y);
    AddFace(center - Vector3(0, 0, h.z), Math::Back, size.x, size.y);
}

// Rows run from the bottom pole (j = 0) to the top. Each row has slices + 1 vertices, because the
// seam needs the same position twice, with u = 0 and u = 1. The defaults give 17 * 11 = 187
// vertices.
void MeshBuilder::AddSphere(const Vector3& center, const Vector3& radii, int slices, int stacks) {
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_->positions.size());
    for (int j = 0; j <= stacks; ++j) {
        const float theta = Math::PI * static_cast<float>(j) / static_cast<float>(stacks);
        for (int i = 0; i <= slices; ++i) {
            const float phi = Angle(i, slices);
            const Vector3 unit{std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi)};
            // Dividing by the radii gives the true normal of a stretched sphere, where the unit
            // direction would be wrong; no radius may be zero.
            const Vector3 normal = Math::Normalized(unit / radii);
            AddVertex(center + unit * radii, normal,
                      {static_cast<float>(i) / static_cast<float>(slices),
                       static_cast<float>(j) / static_cast<float>(stacks)});
        }
    }
    const auto row = static_cast<std::uint32_t>(slices + 1);
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            // a is on row j and b straight above it. With 16 slices and first = 0, j = 2 and i = 3
            // give a = 37 and b = 54, so the triangles are 37, 54, 55 and 37, 55, 38.
            const std::uint32_t a = first + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            const std::uint32_t b = a + row;
            // Going up the stacks and round the slices; the outward winding is a, b, b+1.
            AddTriangleIndices(a, b, b + 1);
            AddTriangleIndices(a, b + 1, a + 1);
        }
    }
}

void MeshBuilder::AddCylinder(const Vector3& base, float height, float bottom, float top, int segments) {
    const Vector3 up = Math::Up * height;
    // How far the side normals tilt upwards. With bottom 1, top 0 and height 2 the slope is 0.5,
    // and the normal (1, 0.5) is perpendicular to the side's direction (-1, 2). A height of zero
    // or less divides by 1 instead.
    const float slope = (bottom - top) / (height > 0.0f ? height : 1.0f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = Angle(i, segments);
        const float a1 = Angle(i + 1, segments);
        const Vector3 d0{std::cos(a0), 0.0f, std::sin(a0)};
        const Vector3 d1{std::cos(a1), 0.0f, std::sin(a1)};
        const Vector3 n0 = Math::Normalized(d0 + Math::Up * slope);
        const Vector3 n1 = Math::Normalized(d1 + Math::Up * slope);
        const std::uint32_t i0 = AddVertex(base + d0 * bottom, n0);
        const std::uint32_t i1 = AddVertex(base + d1 * bottom, n1);
        const std::uint32_t i2 = AddVertex(base + up + d1 * top, n1);
        const std::uint32_t i3 = AddVertex(base + up + d0 * top, n0);
        AddTriangleIndices(i0, i3, i2);
        AddTriangleIndices(i0, i2, i1);
        // The caps have flat normals of their own, and their corner orders are opposite so that
        // one faces down and the other up. A radius of zero needs no cap.
        if (bottom > 0.0f) AddTriangle(base, base + d0 * bottom, base + d1 * bottom);
        if (top > 0.0f) AddTriangle(base + up, base + up + d1 * top, base + up + d0 * top);
    }
}

void MeshBuilder::AddDisc(const Vector3& center, float radius, int segments) {
    for (int i = 0; i < segments; ++i) {
        const Vector3 d0{std::cos(Angle(i, segments)), 0.0f, std::sin(Angle(i, segments))};
        const Vector3 d1{std::cos(Angle(i + 1, segments)), 0.0f, std::sin(Angle(i + 1, segments))};
        AddTriangle(center, center + d1 * radius, center + d0 * radius);
    }
}

// The outer radius must be the larger one for the ring to face +y, and the inner one above zero:
// otherwise the first two corners of each quad coincide and leave no normal.
void MeshBuilder::AddRing(const Vector3& center, float innerRadius, float outerRadius, int segments) {
    for (int i = 0; i < segments; ++i) {
        const Vector3 d0{std::cos(Angle(i, segments)), 0.0f, std::sin(Angle(i, segments))};
        const Vector3 d1{std::cos(Angle(i + 1, segments)), 0.0f, std::sin(Angle(i + 1, segments))};
        AddQuad(center + d0 * innerRadius, center + d1 * innerRadius, center + d1 * outerRadius,
                center + d0 * outerRadius);
    }
}

// Each facet adds one triangle to the tip and one to the foot, each with its own flat normal; 8
// facets make 16 triangles and 48 vertices.
void MeshBuilder::AddGem(const Vector3& center, float radius, float top, float bottom, int facets) {
    const Vector3 tip = center + Math::Up * top;
    const Vector3 foot = center - Math::Up * bottom;
    for (int i = 0; i < facets; ++i) {
        const Vector3 p0 = center + Vector3(std::cos(Angle(i, facets)), 0.0f, std::sin(Angle(i, facets))) * radius;
        const Vector3 p1 =
            center + Vector3(std::cos(Angle(i + 1, facets)), 0.0f, std::sin(Angle(i + 1, facets))) * radius;
        AddTriangle(tip, p1, p0);
        AddTriangle(foot, p0, p1);
    }
}

// The mesh's own matrix applies first, then the builder's transform, which is restored at the end.
// The mesh needs a normal for each position; missing colours fall back to the builder's colour and
// missing texture coordinates to zero.
void MeshBuilder::Append(const Mesh& mesh, const Matrix4x4& transform) {
    const Matrix4x4 saved = transform_;
    SetTransform(transform_ * transform);
    // Taken before vertices are added, since the appended indices count from the mesh's own start:
    // after 24 existing vertices, index 5 becomes 29.
    const auto offset = static_cast<std::uint32_t>(mesh_->positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Color saveColor = color_;
        if (i < mesh.colors.size()) color_ = mesh.colors[i];
        AddVertex(mesh.positions[i], mesh.normals[i], i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0.0f));
        color_ = saveColor;
    }
    for (std::uint32_t index : mesh.indices) mesh_->indices.push_back(offset + index);
    SetTransform(saved);
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    std::shared_ptr<Mesh> done = std::move(mesh_);
    done->MarkChanged();
    mesh_ = std::make_shared<Mesh>();
    return done;
}

}  // namespace Platform
