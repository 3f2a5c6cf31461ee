// Meshes cut into chunks of space: the same closed surface as before, facing
// the same ways with the same area, each chunk's triangles inside its own box
// and bounds, no cut where nothing crosses a border.

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshChunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

using namespace Platform;

namespace {

using Point = std::tuple<long, long, long>;  // in thousandths
using Triangle = std::array<Point, 3>;

Point Snap(const Vector3& p) {
    return {std::lround(p.x * 1000.0f), std::lround(p.y * 1000.0f), std::lround(p.z * 1000.0f)};
}

// Turned to start at its least corner, so the same triangle compares equal
// whatever vertex order the mesh stores, while its winding still counts.
std::vector<Triangle> Triangles(const Mesh& m) {
    std::vector<Triangle> all;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        Triangle t{Snap(m.positions[m.indices[i]]), Snap(m.positions[m.indices[i + 1]]),
                   Snap(m.positions[m.indices[i + 2]])};
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        all.push_back(t);
    }
    std::sort(all.begin(), all.end());
    return all;
}

// Every directed edge once and its exact reverse once: closed, and no edge
// ends on another's side (a crack or a T-junction).
bool IsClosed(const Mesh& m) {
    std::map<std::pair<Point, Point>, int> edges;
    for (const Triangle& t : Triangles(m)) {
        for (std::size_t k = 0; k < 3; ++k) ++edges[{t[k], t[(k + 1) % 3]}];
    }
    return std::all_of(edges.begin(), edges.end(), [&](const auto& e) {
        const auto reverse = edges.find({e.first.second, e.first.first});
        return e.second == 1 && reverse != edges.end() && reverse->second == 1;
    });
}

// Surface area by the direction it faces, as the stored normals say.
std::map<Point, float> AreaByNormal(const Mesh& m) {
    std::map<Point, float> area;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3& a = m.positions[m.indices[i]];
        const Vector3 n = glm::cross(m.positions[m.indices[i + 1]] - a, m.positions[m.indices[i + 2]] - a);
        area[Snap(glm::normalize(m.normals[m.indices[i]]))] += 0.5f * glm::length(n);
    }
    return area;
}

std::shared_ptr<Mesh> Boxes(const std::vector<std::pair<Vector3, Vector3>>& boxes, float turnDegrees = 0.0f) {
    MeshBuilder b;
    b.SetTransform(Math::TRS(Vector3(0.0f), Math::AngleAxis(turnDegrees, Math::Up), Vector3(1.0f)));
    for (const auto& [center, size] : boxes) b.AddBox(center, size);
    auto mesh = b.Build();
    mesh->colors.assign(mesh->positions.size(), Color(1.0f));
    mesh->uvs.assign(mesh->positions.size(), Vector2(0.0f));
    return mesh;
}

}  // namespace

TEST(MeshChunks, CutAlongTheBordersIntoTheSameClosedSurface) {
    // Wider than a mesh that stays whole, so each is cut into chunks.
    const float size = MeshChunks::SIZE;
    const float wide = MeshChunks::WHOLE_UP_TO + size;
    std::vector<std::pair<Vector3, Vector3>> apart;
    for (int x = 0; 6.0f * static_cast<float>(x) < wide; ++x) {
        for (int z = 0; z < 3; ++z)
            apart.push_back({{6.0f * static_cast<float>(x), 0, 6.0f * static_cast<float>(z)}, Vector3(1)});
    }
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        bool cut;
    };
    const Case cases[] = {
        {"unit blocks apart, inside their cells", Boxes(apart), false},
        {"a bar across many borders", Boxes({{{0.5f * wide, 3, 2}, {wide, 1, 1}}}), true},
        {"a big block across borders on every axis", Boxes({{{1, 2, 3}, Vector3(wide)}}), true},
        {"a bar turned across borders", Boxes({{{3, 0, 1}, {1.2f * wide, 1, 2}}}, 30.0f), true},
    };
    for (const Case& c : cases) {
        Mesh mesh = *c.mesh;
        const std::vector<MeshChunk> chunks = MeshChunks::Cut(mesh);
        EXPECT_GT(chunks.size(), 1u) << c.name;
        EXPECT_TRUE(mesh.IsValid()) << c.name;
        EXPECT_TRUE(IsClosed(mesh)) << c.name;
        const auto before = AreaByNormal(*c.mesh);
        const auto after = AreaByNormal(mesh);
        ASSERT_EQ(after.size(), before.size()) << c.name;
        for (const auto& [normal, area] : before) EXPECT_NEAR(after.at(normal), area, 1e-3f * area) << c.name;
        if (c.cut) {
            EXPECT_GT(mesh.triangleCount(), c.mesh->triangleCount()) << c.name;
        } else {
            EXPECT_EQ(Triangles(mesh), Triangles(*c.mesh)) << c.name;
            EXPECT_EQ(mesh.vertexCount(), c.mesh->vertexCount()) << c.name << ": no vertex added";
        }

        std::uint32_t next = 0;
        for (const MeshChunk& chunk : chunks) {
            EXPECT_EQ(chunk.firstIndex, next) << c.name << ": chunks follow each other";
            ASSERT_GT(chunk.indexCount, 0u) << c.name;
            next = chunk.firstIndex + chunk.indexCount;
            const Vector3 first = mesh.positions[mesh.indices[chunk.firstIndex]];
            Bounds tight{first, first};
            for (std::uint32_t i = chunk.firstIndex; i < next; ++i) {
                tight.min = glm::min(tight.min, mesh.positions[mesh.indices[i]]);
                tight.max = glm::max(tight.max, mesh.positions[mesh.indices[i]]);
            }
            EXPECT_EQ(tight.min, chunk.bounds.min) << c.name;
            EXPECT_EQ(tight.max, chunk.bounds.max) << c.name;
            const glm::ivec3 box = MeshChunks::ChunkAt(tight.center());
            const Vector3 low = MeshChunks::BORDER + Vector3(box) * MeshChunks::SIZE - 1e-3f;
            const Vector3 high = low + MeshChunks::SIZE + 2e-3f;
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(tight.min, low)) &&
                        glm::all(glm::lessThanEqual(tight.max, high)))
                << c.name << ": a chunk stays within its box of space";
        }
        EXPECT_EQ(next, mesh.indices.size()) << c.name << ": every triangle is in a chunk";
    }
}

TEST(MeshChunks, AMeshAsSmallAsALevelStaysOneChunkUncut) {
    const float whole = MeshChunks::WHOLE_UP_TO;
    // Across chunk borders, but no wider than a mesh kept whole.
    Mesh mesh = *Boxes({{{0.5f, 0.5f, 0.5f}, Vector3(whole)}});
    const Mesh before = mesh;
    const std::vector<MeshChunk> chunks = MeshChunks::Cut(mesh);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].firstIndex, 0u);
    EXPECT_EQ(chunks[0].indexCount, mesh.indices.size());
    EXPECT_EQ(mesh.indices, before.indices);
    EXPECT_EQ(chunks[0].bounds.min, before.bounds().min);
    EXPECT_EQ(chunks[0].bounds.max, before.bounds().max);
}
