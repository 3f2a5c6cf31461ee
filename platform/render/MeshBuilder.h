#pragma once
// Builds meshes by code from simple shapes. Triangles are wound so that the
// cross product (b - a) x (c - a) points out of the surface (the world's
// left-handed cross product), which the renderer treats as the front.
//
//   MeshBuilder b;
//   b.SetColor({1, 0.8f, 0.6f, 1});
//   b.AddBox(Vector3(0), Vector3(1));
//   std::shared_ptr<Mesh> mesh = b.Build();
//
// A transform set with SetTransform applies to every shape added after it.

#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>

namespace Platform {

class MeshBuilder {
public:
    MeshBuilder() { mesh_ = std::make_shared<Mesh>(); }

    void SetColor(const Color& color) { color_ = color; }
    const Color& color() const { return color_; }
    void SetTransform(const Matrix4x4& transform);
    void ResetTransform() { SetTransform(Matrix4x4(1.0f)); }

    // One vertex in the builder's current transform; returns its index.
    std::uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv = Vector2(0.0f));
    void AddTriangleIndices(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    // Flat-shaded polygons; the normal comes from the winding.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    // A square face of side `size` centred on `center`, facing `normal`.
    void AddFace(const Vector3& center, const Vector3& normal, float width, float height);

    void AddBox(const Vector3& center, const Vector3& size);
    // An ellipsoid with smooth normals.
    void AddSphere(const Vector3& center, const Vector3& radii, int slices = 16, int stacks = 10);
    // A tube from `base` along +y of the current transform, narrowing from
    // radius `bottom` to `top` (0 for a cone), with caps.
    void AddCylinder(const Vector3& base, float height, float bottom, float top, int segments = 16);
    // A flat disc or ring in the xz plane facing +y.
    void AddDisc(const Vector3& center, float radius, int segments = 24);
    void AddRing(const Vector3& center, float innerRadius, float outerRadius, int segments = 32);
    // A faceted gem: a ring of `facets` points at `radius`, a tip `top` above
    // it and `bottom` below it.
    void AddGem(const Vector3& center, float radius, float top, float bottom, int facets = 8);

    // Appends another mesh under the current transform and a matrix of its own.
    void Append(const Mesh& mesh, const Matrix4x4& transform = Matrix4x4(1.0f));

    std::size_t vertexCount() const { return mesh_->positions.size(); }
    // Hands over the mesh; the builder starts a new, empty one.
    std::shared_ptr<Mesh> Build();

private:
    Vector3 Point(const Vector3& p) const { return Vector3(transform_ * Vector4(p, 1.0f)); }
    Vector3 Direction(const Vector3& n) const;

    std::shared_ptr<Mesh> mesh_;
    Matrix4x4 transform_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
    Color color_{1.0f};
};

}  // namespace Platform
