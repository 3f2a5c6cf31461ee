#include "game/art/BlockMesh.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace Plenara {

namespace {

using Platform::Vector3;
using Platform::MeshBuilder;
using Axis = glm::ivec3;

constexpr std::array<Axis, 6> AXES = {Axis{1, 0, 0},  Axis{-1, 0, 0}, Axis{0, 1, 0},
                                      Axis{0, -1, 0}, Axis{0, 0, 1},  Axis{0, 0, -1}};

Vector3 V(const Axis& a) { return {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z)}; }
bool Perpendicular(const Axis& a, const Axis& b) { return a.x * b.x + a.y * b.y + a.z * b.z == 0; }
float Along(const Vector3& v, const Axis& a) { return glm::dot(v, V(a)); }

// Adds a quad or triangle wound to face `normal`, whatever order its corners come in.
void Facing(MeshBuilder& b, const Vector3& normal, std::array<Vector3, 4> q, bool triangle = false) {
    const Vector3 n = glm::cross(q[1] - q[0], q[2] - q[0]);
    if (glm::dot(n, normal) < 0.0f) std::swap(q[1], q[triangle ? 2 : 3]);
    const std::uint32_t i = b.AddVertex(q[0], normal);
    b.AddVertex(q[1], normal);
    b.AddVertex(q[2], normal);
    if (triangle) {
        b.AddTriangleIndices(i, i + 1, i + 2);
        return;
    }
    b.AddVertex(q[3], normal);
    b.AddTriangleIndices(i, i + 1, i + 2);
    b.AddTriangleIndices(i, i + 2, i + 3);
}

// The box between -half and +half, its faces cut back by `bevel` on the open sides.
class BevelledBox {
public:
    BevelledBox(MeshBuilder& b, const Vector3& center, const Vector3& half, float bevel,
                std::function<bool(const Axis&)> solid)
        : b_(b), center_(center), half_(half), bevel_(bevel), solid_(std::move(solid)) {}

    void Build() {
        for (const Axis& n : AXES) {
            if (solid_(n)) continue;
            Face(n);
            for (const Axis& d : AXES) {
                if (!Perpendicular(n, d) || solid_(d) || !Before(n, d)) continue;
                Strip(n, d);
                for (const Axis& e : AXES) {
                    if (Perpendicular(e, n) && Perpendicular(e, d) && !solid_(e) && Before(d, e)) Corner(n, d, e);
                }
            }
        }
    }

private:
    static bool Before(const Axis& a, const Axis& b) {
        return std::make_tuple(a.x, a.y, a.z) < std::make_tuple(b.x, b.y, b.z);
    }
    float H(const Axis& a) const { return std::fabs(Along(half_, a)); }
    // How far the surface reaches along an axis from the centre, short of the
    // bevel where that side is open.
    float Reach(const Axis& a) const { return H(a) - (solid_(a) ? 0.0f : bevel_); }
    Vector3 P(const Vector3& offset) const { return center_ + offset; }

    void Face(const Axis& n) {
        std::array<Axis, 2> plane{};
        int k = 0;
        for (int i = 0; i < 3; ++i) {
            Axis a(0);
            a[i] = 1;
            if (Perpendicular(a, n)) plane[static_cast<std::size_t>(k++)] = a;
        }
        const Axis u = plane[0];
        const Axis v = plane[1];
        const Vector3 base = V(n) * H(n);
        const float u0 = -Reach(-u), u1 = Reach(u), v0 = -Reach(-v), v1 = Reach(v);
        Facing(b_, V(n),
               {P(base + V(u) * u0 + V(v) * v0), P(base + V(u) * u1 + V(v) * v0), P(base + V(u) * u1 + V(v) * v1),
                P(base + V(u) * u0 + V(v) * v1)});
    }

    void Strip(const Axis& n, const Axis& d) {
        Axis e(0);
        for (int i = 0; i < 3; ++i) {
            if (n[i] == 0 && d[i] == 0) e[i] = 1;
        }
        const Vector3 onN = V(n) * H(n) + V(d) * (H(d) - bevel_);
        const Vector3 onD = V(d) * H(d) + V(n) * (H(n) - bevel_);
        const float e0 = -Reach(-e), e1 = Reach(e);
        const Vector3 normal = glm::normalize(V(n) + V(d));
        Facing(b_, normal, {P(onN + V(e) * e0), P(onN + V(e) * e1), P(onD + V(e) * e1), P(onD + V(e) * e0)});
        Cap(n, d, e, onN, onD);
        Cap(n, d, -e, onN, onD);
    }

    // Where a bevelled edge runs into a neighbour whose edge is square, the
    // groove's end is closed with a small triangle.
    void Cap(const Axis& n, const Axis& d, const Axis& e, const Vector3& onN, const Vector3& onD) {
        if (!solid_(e) || (!solid_(e + n) && !solid_(e + d))) return;
        const Vector3 end = V(e) * H(e);
        const Vector3 square = V(n) * H(n) + V(d) * H(d);
        Facing(b_, -V(e), {P(onN + end), P(onD + end), P(square + end), Vector3(0.0f)}, true);
    }

    void Corner(const Axis& n, const Axis& d, const Axis& e) {
        auto at = [&](const Axis& full, const Axis& a, const Axis& c) {
            return V(full) * H(full) + V(a) * (H(a) - bevel_) + V(c) * (H(c) - bevel_);
        };
        Facing(b_, glm::normalize(V(n) + V(d) + V(e)), {P(at(n, d, e)), P(at(d, n, e)), P(at(e, n, d)), Vector3(0.0f)},
               true);
    }

    MeshBuilder& b_;
    Vector3 center_;
    Vector3 half_;
    float bevel_;
    std::function<bool(const Axis&)> solid_;
};

}  // namespace

Neighbourhood Neighbourhood::Of(const std::function<bool(int, int, int)>& solid) {
    Neighbourhood n;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dz = -1; dz <= 1; ++dz) {
                if ((dx || dy || dz) && solid(dx, dy, dz)) n.bits_ |= 1u << Bit(dx, dy, dz);
            }
        }
    }
    return n;
}

bool Neighbourhood::Solid(int dx, int dy, int dz) const {
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || dz < -1 || dz > 1) return false;
    return (bits_ >> Bit(dx, dy, dz)) & 1u;
}

void BlockMesh::AddBlock(MeshBuilder& builder, const Neighbourhood& around, float bevel) {
    BevelledBox(builder, Vector3(0.0f), Vector3(0.5f), bevel, [&around](const Axis& a) {
        return around.Solid(a.x, a.y, a.z);
    }).Build();
}

void BlockMesh::AddBevelBox(MeshBuilder& builder, const Vector3& center, const Vector3& size, float bevel) {
    BevelledBox(builder, center, size * 0.5f, bevel, [](const Axis&) { return false; }).Build();
}

std::shared_ptr<Platform::Mesh> BlockMesh::Shared(const Neighbourhood& around) {
    static std::map<std::uint32_t, std::shared_ptr<Platform::Mesh>> meshes;
    std::shared_ptr<Platform::Mesh>& mesh = meshes[around.bits()];
    if (!mesh) {
        MeshBuilder builder;
        AddBlock(builder, around);
        mesh = builder.Build();
    }
    return mesh;
}

}  // namespace Plenara
