#include "game/art/BlockMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_set>
#include <vector>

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

// The bevels of convex edges are drawn a little lighter than the faces, a
// thin lit outline: where two blocks share a face there is no bevel and so
// no line between them, and blocks that only meet at an edge keep theirs.
class EdgeLight {
public:
    explicit EdgeLight(MeshBuilder& b) : b_(b), was_(b.color()) {
        b.SetColor(
            {was_.r * BlockMesh::EDGE_LIGHT, was_.g * BlockMesh::EDGE_LIGHT, was_.b * BlockMesh::EDGE_LIGHT, was_.a});
    }
    ~EdgeLight() { b_.SetColor(was_); }
    EdgeLight(const EdgeLight&) = delete;
    EdgeLight& operator=(const EdgeLight&) = delete;

private:
    MeshBuilder& b_;
    Platform::Color was_;
};

// The box between -half and +half, its faces cut back by `bevel` on the open sides.
class BevelledBox {
public:
    BevelledBox(MeshBuilder& b, const Vector3& center, const Vector3& half, float bevel,
                std::function<bool(const Axis&)> solid, bool alone = true)
        : b_(b), center_(center), half_(half), bevel_(bevel), solid_(std::move(solid)), alone_(alone) {}

    void Build() {
        for (const Axis& n : AXES) {
            if (solid_(n)) continue;
            if (alone_) Face(n);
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
        if (alone_) {
            const EdgeLight lit(b_);
            Facing(b_, normal, {P(onN + V(e) * e0), P(onN + V(e) * e1), P(onD + V(e) * e1), P(onD + V(e) * e0)});
        }
        // The caps lie in the faces beside the groove and are shaded as they are.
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
        const EdgeLight lit(b_);
        Facing(b_, glm::normalize(V(n) + V(d) + V(e)), {P(at(n, d, e)), P(at(d, n, e)), P(at(e, n, d)), Vector3(0.0f)},
               true);
    }

    MeshBuilder& b_;
    Vector3 center_;
    Vector3 half_;
    float bevel_;
    std::function<bool(const Axis&)> solid_;
    // Alone, the box draws its faces and bevel strips; in a structure, those
    // come merged from the structure and the box adds its caps and corners.
    bool alone_;
};

struct CellHash {
    std::size_t operator()(const Axis& c) const {
        return std::hash<long long>()((static_cast<long long>(c.x) * 73856093LL) ^
                                      (static_cast<long long>(c.y) * 19349663LL) ^
                                      (static_cast<long long>(c.z) * 83492791LL));
    }
};
using CellSet = std::unordered_set<Axis, CellHash>;

// The open faces of a structure that lie in one plane, as the rectangles of
// a grid with three columns and rows per cell: the block's bevel margin, its
// middle, the other margin. A margin is filled where the block's face reaches
// the cell's edge (its neighbour there is solid), so the filled parts are
// exactly the faces the blocks would draw one by one; greedy rectangles over
// them cover a flat floor with one quad.
class PlaneFaces {
public:
    PlaneFaces(const CellSet& solid, const Axis& normal, float bevel) : solid_(solid), n_(normal), bevel_(bevel) {
        int k = 0;
        for (int i = 0; i < 3; ++i) {
            Axis a(0);
            a[i] = 1;
            if (Perpendicular(a, n_)) (k++ == 0 ? u_ : v_) = a;
        }
    }

    struct Rectangle {
        Vector3 normal;
        std::array<Vector3, 4> corners;  // in order around it
        bool isBevel = false;
    };

    // The faces of these cells (all of one layer, each open towards the normal).
    void Build(const std::vector<Axis>& cells, std::vector<Rectangle>& out) {
        glm::ivec2 low(INT32_MAX), high(INT32_MIN);
        for (const Axis& c : cells) {
            low = glm::min(low, In2D(c));
            high = glm::max(high, In2D(c));
        }
        origin_ = low;
        columns_ = 3 * (high.x - low.x + 1);
        rows_ = 3 * (high.y - low.y + 1);
        filled_.assign(static_cast<std::size_t>(columns_ * rows_), EMPTY);
        nextLabel_ = PLAIN + 1;
        for (const Axis& c : cells) Fill(c);
        const Axis& sample = cells.front();
        const float layer = static_cast<float>(Dot(sample, n_)) + 0.5f;
        Rectangles([&](int c0, int r0, int c1, int r1) {
            const float u0 = Edge(c0, origin_.x), u1 = Edge(c1, origin_.x);
            const float v0 = Edge(r0, origin_.y), v1 = Edge(r1, origin_.y);
            const Vector3 base = V(n_) * layer;
            out.push_back({V(n_),
                           {base + V(u_) * u0 + V(v_) * v0, base + V(u_) * u1 + V(v_) * v0,
                            base + V(u_) * u1 + V(v_) * v1, base + V(u_) * u0 + V(v_) * v1}});
        });
    }

private:
    static int Dot(const Axis& a, const Axis& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    glm::ivec2 In2D(const Axis& c) const { return {Dot(c, u_), Dot(c, v_)}; }
    bool Solid(const Axis& c) const { return solid_.count(c) > 0; }
    // The coordinate of grid line `line` (three per cell) from the first cell `first`.
    float Edge(int line, int first) const {
        const float cell = static_cast<float>(first + line / 3) - 0.5f;
        switch (line % 3) {
            case 1:
                return cell + bevel_;
            case 2:
                return cell + 1.0f - bevel_;
            default:
                return cell;
        }
    }
    std::size_t At(int column, int row) const { return static_cast<std::size_t>(row * columns_ + column); }

    // A face beside a wall or in a corner is darkened towards it, vertex by
    // vertex, so it is drawn as a piece of its own; the others merge freely.
    bool Shaded(const Axis& c) const {
        for (int a = -1; a <= 1; ++a) {
            for (int b = -1; b <= 1; ++b) {
                if (Solid(c + n_ + u_ * a + v_ * b)) return true;
            }
        }
        return false;
    }

    void Fill(const Axis& c) {
        const glm::ivec2 p = (In2D(c) - origin_) * 3;
        const int label = Shaded(c) ? nextLabel_++ : PLAIN;
        const bool reach[2][2] = {{Solid(c - u_), Solid(c + u_)}, {Solid(c - v_), Solid(c + v_)}};
        for (int j = 0; j < 3; ++j) {
            if ((j == 0 && !reach[1][0]) || (j == 2 && !reach[1][1])) continue;
            for (int i = 0; i < 3; ++i) {
                if ((i == 0 && !reach[0][0]) || (i == 2 && !reach[0][1])) continue;
                filled_[At(p.x + i, p.y + j)] = label;
            }
        }
    }

    template <typename Emit>
    void Rectangles(Emit emit) {
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < columns_; ++c) {
                const int label = filled_[At(c, r)];
                if (label == EMPTY) continue;
                int c1 = c;
                while (c1 + 1 < columns_ && filled_[At(c1 + 1, r)] == label) ++c1;
                int r1 = r;
                while (r1 + 1 < rows_ && RowFilled(r1 + 1, c, c1, label)) ++r1;
                for (int y = r; y <= r1; ++y) {
                    for (int x = c; x <= c1; ++x) filled_[At(x, y)] = EMPTY;
                }
                emit(c, r, c1 + 1, r1 + 1);
            }
        }
    }

    bool RowFilled(int row, int c0, int c1, int label) const {
        for (int x = c0; x <= c1; ++x) {
            if (filled_[At(x, row)] != label) return false;
        }
        return true;
    }

    static constexpr int EMPTY = 0;
    static constexpr int PLAIN = 1;

    const CellSet& solid_;
    Axis n_;
    Axis u_{0};
    Axis v_{0};
    float bevel_;
    glm::ivec2 origin_{0};
    int columns_ = 0;
    int rows_ = 0;
    std::vector<int> filled_;  // per piece of the grid: EMPTY, PLAIN or a shaded face's own label
    int nextLabel_ = PLAIN + 1;
};

// Every corner of the structure's geometry by the axis-aligned line it lies
// on, so a rectangle can find the corners of its neighbours that lie along
// its edges. A corner there that the rectangle does not share would leave a
// T-junction, where rasterising the two sides apart can open pinholes.
class EdgePoints {
public:
    void Add(const Vector3& p) {
        for (int axis = 0; axis < 3; ++axis) lines_[LineOf(p, axis)].push_back({Q(p[axis]), p[axis]});
    }
    void Seal() {
        for (auto& [line, points] : lines_) {
            std::sort(points.begin(), points.end());
            points.erase(std::unique(points.begin(), points.end(),
                                     [](const auto& a, const auto& b) { return a.first == b.first; }),
                         points.end());
        }
    }
    // The points strictly between a and b (which differ along one axis only), from a towards b.
    void Between(const Vector3& a, const Vector3& b, std::vector<Vector3>& out) const {
        int axis = 0;
        int differing = 0;
        for (int k = 0; k < 3; ++k) {
            if (Q(a[k]) != Q(b[k])) {
                axis = k;
                ++differing;
            }
        }
        if (differing != 1) return;  // a bevel's slanted end: nothing else lies along it
        const auto it = lines_.find(LineOf(a, axis));
        if (it == lines_.end()) return;
        const long long qa = Q(a[axis]);
        const long long qb = Q(b[axis]);
        const std::size_t first = out.size();
        for (const auto& [q, value] : it->second) {
            if (q <= std::min(qa, qb) || q >= std::max(qa, qb)) continue;
            Vector3 p = a;
            p[axis] = value;
            out.push_back(p);
        }
        if (qa > qb) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    }

private:
    using Line = std::tuple<int, long long, long long>;
    static long long Q(float v) { return std::llround(static_cast<double>(v) * 4096.0); }
    static Line LineOf(const Vector3& p, int axis) { return {axis, Q(p[(axis + 1) % 3]), Q(p[(axis + 2) % 3])}; }
    std::map<Line, std::vector<std::pair<long long, float>>> lines_;
};

// The bevel strips of a structure, one quad for each straight run of blocks
// that share a bevelled edge: an open face n with an open side d, along the
// third axis e. Inside a run the blocks meet square, so the strips join.
void BevelRuns(const CellSet& solid, const std::vector<Axis>& cells, float bevel,
               std::vector<PlaneFaces::Rectangle>& out) {
    auto has = [&solid](const Axis& c, const Axis& n, const Axis& d) {
        return solid.count(c) && !solid.count(c + n) && !solid.count(c + d);
    };
    for (const Axis& n : AXES) {
        for (const Axis& d : AXES) {
            if (!Perpendicular(n, d) || !(std::make_tuple(n.x, n.y, n.z) < std::make_tuple(d.x, d.y, d.z))) continue;
            Axis e(0);
            for (int i = 0; i < 3; ++i) e[i] = (n[i] == 0 && d[i] == 0) ? 1 : 0;
            const Vector3 onN = V(n) * 0.5f + V(d) * (0.5f - bevel);
            const Vector3 onD = V(d) * 0.5f + V(n) * (0.5f - bevel);
            const Vector3 normal = glm::normalize(V(n) + V(d));
            for (const Axis& first : cells) {
                if (!has(first, n, d) || has(first - e, n, d)) continue;
                Axis last = first;
                while (has(last + e, n, d)) last += e;
                const float e0 = -0.5f + (solid.count(first - e) ? 0.0f : bevel);
                const float e1 = 0.5f - (solid.count(last + e) ? 0.0f : bevel);
                const Vector3 a = V(first) + V(e) * e0;
                const Vector3 z = V(last) + V(e) * e1;
                out.push_back({normal, {a + onN, z + onN, z + onD, a + onD}, true});
            }
        }
    }
}

// How much a point of an open face with this grid-axis normal is shut in by
// the blocks standing on its side of the plane: each one counts by how near
// the point is to its foot, so a corner's point counts two walls and the
// block between them, a point one block away from a wall counts nothing.
float Occlusion(const CellSet& solid, const Vector3& p, const Axis& n) {
    Axis u(0), v(0);
    for (int i = 0, k = 0; i < 3; ++i) {
        if (n[i] == 0) (k++ == 0 ? u : v)[i] = 1;
    }
    const float pu = Along(p, u), pv = Along(p, v);
    const int layer = static_cast<int>(std::lround(Along(p, n) + 0.5f));
    float occlusion = 0.0f;
    for (int cu = static_cast<int>(std::lround(pu)) - 1; cu <= static_cast<int>(std::lround(pu)) + 1; ++cu) {
        for (int cv = static_cast<int>(std::lround(pv)) - 1; cv <= static_cast<int>(std::lround(pv)) + 1; ++cv) {
            if (!solid.count(u * cu + v * cv + n * layer)) continue;
            const float du = std::max(std::fabs(pu - static_cast<float>(cu)) - 0.5f, 0.0f);
            const float dv = std::max(std::fabs(pv - static_cast<float>(cv)) - 0.5f, 0.0f);
            occlusion += std::max(0.0f, 1.0f - std::sqrt(du * du + dv * dv) / BlockMesh::CORNER_REACH);
        }
    }
    return occlusion;
}

// Darkens the open faces' vertices in concave corners and beside walls.
void ShadeCorners(Platform::Mesh& mesh, const CellSet& solid) {
    mesh.colors.resize(mesh.positions.size(), Platform::Color(1.0f));
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vector3& normal = mesh.normals[i];
        Axis n(0);
        for (int k = 0; k < 3; ++k) n[k] = static_cast<int>(std::lround(normal[k]));
        if (std::abs(n.x) + std::abs(n.y) + std::abs(n.z) != 1 || glm::dot(normal, V(n)) < 0.99f) continue;
        const float occlusion = std::min(Occlusion(solid, mesh.positions[i], n), BlockMesh::CORNER_MOST);
        const float light = 1.0f - BlockMesh::CORNER_DARKENING * occlusion;
        Platform::Color& c = mesh.colors[i];
        c = {c.r * light, c.g * light, c.b * light, c.a};
    }
}

// A rectangle as two triangles, or, where others' corners lie on its edges,
// as the triangles of the polygon through all of them. Ears are cut at a
// bend next to a point mid-side, so no triangle is degenerate and what is
// left never collapses onto a line.
void AddWatertight(MeshBuilder& b, const PlaneFaces::Rectangle& r, const EdgePoints& points) {
    std::vector<Vector3> outline;
    for (std::size_t i = 0; i < 4; ++i) {
        outline.push_back(r.corners[i]);
        points.Between(r.corners[i], r.corners[(i + 1) % 4], outline);
    }
    if (outline.size() == 4) {
        Facing(b, r.normal, r.corners);
        return;
    }
    auto bends = [&outline](std::size_t i) {
        const std::size_t n = outline.size();
        const Vector3& before = outline[(i + n - 1) % n];
        const Vector3& after = outline[(i + 1) % n];
        return glm::length(glm::cross(outline[i] - before, after - outline[i])) > 1e-6f;
    };
    while (outline.size() > 3) {
        const std::size_t n = outline.size();
        std::size_t ear = 0;
        while (ear < n && !(bends(ear) && (!bends((ear + 1) % n) || !bends((ear + n - 1) % n)))) ++ear;
        if (ear == n) ear = 0;  // every point bends: any ear will do
        Facing(b, r.normal, {outline[(ear + n - 1) % n], outline[ear], outline[(ear + 1) % n], Vector3(0.0f)}, true);
        outline.erase(outline.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    Facing(b, r.normal, {outline[0], outline[1], outline[2], Vector3(0.0f)}, true);
}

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

std::shared_ptr<Platform::Mesh> BlockMesh::Structure(const std::vector<glm::ivec3>& cells, float bevel) {
    const CellSet solid(cells.begin(), cells.end());
    std::vector<PlaneFaces::Rectangle> faces;
    for (const Axis& n : AXES) {
        // Open faces grouped by the plane they lie in.
        std::map<int, std::vector<Axis>> layers;
        for (const Axis& c : cells) {
            if (!solid.count(c + n)) layers[c.x * n.x + c.y * n.y + c.z * n.z].push_back(c);
        }
        PlaneFaces plane(solid, n, bevel);
        for (const auto& [layer, open] : layers) plane.Build(open, faces);
    }
    MeshBuilder bevels;
    for (const Axis& c : cells) {
        BevelledBox(
            bevels, V(c), Vector3(0.5f), bevel, [&solid, &c](const Axis& a) { return solid.count(c + a) > 0; }, false)
            .Build();
    }
    BevelRuns(solid, cells, bevel, faces);
    const std::shared_ptr<Platform::Mesh> edges = bevels.Build();
    EdgePoints points;
    for (const Vector3& p : edges->positions) points.Add(p);
    for (const PlaneFaces::Rectangle& r : faces) {
        for (const Vector3& p : r.corners) points.Add(p);
    }
    points.Seal();
    MeshBuilder builder;
    for (const PlaneFaces::Rectangle& r : faces) {
        if (r.isBevel) {
            const EdgeLight lit(builder);
            AddWatertight(builder, r, points);
        } else {
            AddWatertight(builder, r, points);
        }
    }
    builder.Append(*edges);
    std::shared_ptr<Platform::Mesh> mesh = builder.Build();
    ShadeCorners(*mesh, solid);
    return mesh;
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
