/*
 * Splits a large mesh along a regular grid so that each grid cell gets one run of the index buffer
 * and a box around it. Cut takes the triangles one by one as polygons, CutAlongBorders slices them
 * with Clip and CutPoint, and the resulting pieces are turned back into triangles. These are
 * sorted by cell, written over the mesh's indices and measured. Finally the vertices are reordered
 * to follow the new indices.
 */
#include "platform/render/MeshChunks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace Platform {

namespace {

// Points this close to a border count as on it, and are not cut there.
constexpr float ON_BORDER = 1e-4f;

// Carries every attribute of a vertex, so polygons can be cut without touching the mesh.
struct Corner {
    Vector3 position{0.0f};
    Vector3 normal{0.0f};
    Color color{1.0f};
    Vector2 uv{0.0f};
    std::uint32_t source = ~0u;  // the mesh's own vertex, or none for a cut point
};
using Polygon = std::vector<Corner>;

// A strict order by x, then y, then z, used to give an edge the same direction whichever triangle
// it comes from.
bool Before(const Vector3& a, const Vector3& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); }

// Where the edge a-b crosses the border at `at` on `axis`, from its lesser
// end, so both triangles that share the edge get the very same point.
Corner CutPoint(Corner a, Corner b, int axis, float at) {
    // Rounding can differ between the two directions of an edge, which would open hairline gaps
    // between neighbouring triangles.
    if (Before(b.position, a.position)) std::swap(a, b);
    // The divisor cannot be zero: Clip asks for a cut only when the ends lie on opposite sides,
    // each more than ON_BORDER away.
    const float t = (at - a.position[axis]) / (b.position[axis] - a.position[axis]);
    Corner c;
    c.position = a.position + (b.position - a.position) * t;
    // Removes the rounding error, so the point lies exactly on the border.
    c.position[axis] = at;
    c.normal = glm::normalize(a.normal + (b.normal - a.normal) * t);
    c.color = a.color + (b.color - a.color) * t;
    c.uv = a.uv + (b.uv - a.uv) * t;
    return c;
}

// The part of a convex polygon on one side of the border (side > 0: above).
Polygon Clip(const Polygon& polygon, int axis, float at, float side) {
    Polygon out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Corner& a = polygon[i];
        const Corner& b = polygon[(i + 1) % polygon.size()];
        const float da = (a.position[axis] - at) * side;
        const float db = (b.position[axis] - at) * side;
        // Corners on the border are kept for both sides, so the two halves meet there. A triangle
        // with x at 0, 2 and 2 cut at x = 1 gives three corners below and four above.
        if (da >= -ON_BORDER) out.push_back(a);
        if ((da > ON_BORDER && db < -ON_BORDER) || (da < -ON_BORDER && db > ON_BORDER))
            out.push_back(CutPoint(a, b, axis, at));
    }
    // Fewer than three corners means the polygon only touches this side and has no area there.
    return out.size() >= 3 ? out : Polygon{};
}

// Cuts a polygon along every border it crosses, axis by axis.
std::vector<Polygon> CutAlongBorders(Polygon polygon) {
    std::vector<Polygon> pieces{std::move(polygon)};
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<Polygon> next;
        for (Polygon& piece : pieces) {
            float low = piece[0].position[axis], high = low;
            for (const Corner& c : piece) {
                low = std::min(low, c.position[axis]);
                high = std::max(high, c.position[axis]);
            }
            // Finds the borders strictly inside the piece. Measured in SIZE from BORDER, a piece
            // from 0.5 to 2.5 gives first = 1 and last = 2, while one from 1 to 2 gives first = 2
            // and last = 1, so it is not cut.
            const auto first =
                static_cast<int>(std::floor((low + ON_BORDER - MeshChunks::BORDER) / MeshChunks::SIZE)) + 1;
            const auto last =
                static_cast<int>(std::ceil((high - ON_BORDER - MeshChunks::BORDER) / MeshChunks::SIZE)) - 1;
            // Borders are taken in rising order, so the part below is finished for this axis and
            // only the rest above can meet the next border.
            for (int k = first; k <= last; ++k) {
                const float at = MeshChunks::BORDER + static_cast<float>(k) * MeshChunks::SIZE;
                Polygon below = Clip(piece, axis, at, -1.0f);
                if (!below.empty()) next.push_back(std::move(below));
                piece = Clip(piece, axis, at, 1.0f);
                if (piece.empty()) break;
            }
            if (!piece.empty()) next.push_back(std::move(piece));
        }
        pieces = std::move(next);
    }
    return pieces;
}

struct Piece {
    std::tuple<int, int, int> chunk;
    std::array<std::uint32_t, 3> corners;
};

// Moves the vertices into the order the triangles first use them, so each
// chunk reads a compact run of the vertex buffer; unused ones go last.
void OrderVerticesByUse(Mesh& mesh) {
    constexpr std::uint32_t UNSEEN = ~0u;
    std::vector<std::uint32_t> newIndex(mesh.positions.size(), UNSEEN);
    std::vector<std::uint32_t> oldIndex;
    oldIndex.reserve(mesh.positions.size());
    for (std::uint32_t& i : mesh.indices) {
        // The first use of a vertex decides its new number: indices 5, 2, 5 become 0, 1, 0, and
        // oldIndex starts with 5, 2.
        if (newIndex[i] == UNSEEN) {
            newIndex[i] = static_cast<std::uint32_t>(oldIndex.size());
            oldIndex.push_back(i);
        }
        i = newIndex[i];
    }
    for (std::uint32_t i = 0; i < newIndex.size(); ++i) {
        if (newIndex[i] == UNSEEN) oldIndex.push_back(i);
    }
    auto reorder = [&oldIndex](auto& values) {
        // Values move in place, so reading from a copy keeps those not yet moved from being
        // overwritten.
        auto copy = values;
        for (std::size_t i = 0; i < oldIndex.size(); ++i) values[i] = copy[oldIndex[i]];
    };
    reorder(mesh.positions);
    reorder(mesh.normals);
    reorder(mesh.colors);
    reorder(mesh.uvs);
}

}  // namespace

// Rounds down rather than towards zero, so points just below the first border get cell -1 and not
// 0.
glm::ivec3 MeshChunks::ChunkAt(const Vector3& point) { return glm::ivec3(glm::floor((point - BORDER) / SIZE)); }

// Changes the mesh in place. A mesh that gets cut needs a normal, colour and texture coordinate
// for every vertex, since all four arrays are read and reordered.
std::vector<MeshChunk> MeshChunks::Cut(Mesh& mesh) {
    if (mesh.indices.empty()) return {};
    const Bounds all = mesh.bounds();
    // A mesh small enough on all three axes stays one chunk, with its arrays untouched.
    if (glm::all(glm::lessThanEqual(all.size(), Vector3(WHOLE_UP_TO))))
        return {{0, static_cast<std::uint32_t>(mesh.indices.size()), all}};
    // The mesh's own vertices are reused, while a cut point is appended anew for each polygon that
    // has it.
    auto vertex = [&mesh](const Corner& c) {
        if (c.source != ~0u) return c.source;
        mesh.positions.push_back(c.position);
        mesh.normals.push_back(c.normal);
        mesh.colors.push_back(c.color);
        mesh.uvs.push_back(c.uv);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    };
    // Returns a copy, so it stays valid when vertex() makes the arrays grow.
    auto corner = [&mesh](std::uint32_t i) {
        return Corner{mesh.positions[i], mesh.normals[i], mesh.colors[i], mesh.uvs[i], i};
    };
    std::vector<Piece> pieces;
    pieces.reserve(mesh.triangleCount());
    const std::vector<std::uint32_t> triangles = mesh.indices;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        for (const Polygon& p :
             CutAlongBorders({corner(triangles[t]), corner(triangles[t + 1]), corner(triangles[t + 2])})) {
            // The mean of the corners lies inside the convex piece and so names its cell clearly,
            // where a corner on a border could fall to either side.
            Vector3 middle(0.0f);
            for (const Corner& c : p) middle += c.position;
            const glm::ivec3 chunk = ChunkAt(middle / static_cast<float>(p.size()));
            std::vector<std::uint32_t> ids;
            for (const Corner& c : p) ids.push_back(vertex(c));
            // The pieces are convex and keep the triangle's winding: a fan covers each.
            for (std::size_t k = 1; k + 1 < ids.size(); ++k)
                pieces.push_back({{chunk.x, chunk.y, chunk.z}, {ids[0], ids[k], ids[k + 1]}});
        }
    }
    // Brings each cell's triangles together, as the loop below needs; being stable, it keeps their
    // former order within a cell.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.chunk < b.chunk; });

    std::vector<MeshChunk> chunks;
    mesh.indices.clear();
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (k == 0 || pieces[k].chunk != pieces[k - 1].chunk) {
            // The box starts at one of the chunk's own vertices; starting from zero would stretch
            // it to the origin.
            const Vector3& start = mesh.positions[pieces[k].corners[0]];
            chunks.push_back({static_cast<std::uint32_t>(mesh.indices.size()), 0, {start, start}});
        }
        MeshChunk& chunk = chunks.back();
        for (std::uint32_t v : pieces[k].corners) {
            mesh.indices.push_back(v);
            chunk.bounds.min = glm::min(chunk.bounds.min, mesh.positions[v]);
            chunk.bounds.max = glm::max(chunk.bounds.max, mesh.positions[v]);
        }
        chunk.indexCount += 3;
    }
    // Safe to do last: chunks refer to places in the index array, and renumbering changes neither
    // those nor the boxes.
    OrderVerticesByUse(mesh);
    return chunks;
}

}  // namespace Platform
