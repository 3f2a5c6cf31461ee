// Bevelled block meshes: closed where nothing touches them, open exactly
// where a neighbour hides a face, and flat up to the shared edge where the
// surface runs on into the next block.

#include "game/art/BlockMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

using namespace Plenara;
using Platform::Vector3;

namespace {

using Key = std::tuple<long, long, long>;

Key Snap(const Vector3& p) {
    return {std::lround(p.x * 1000.0f), std::lround(p.y * 1000.0f), std::lround(p.z * 1000.0f)};
}

// Each directed edge of a closed, consistently wound surface appears once,
// and its reverse once.
bool IsClosed(const Platform::Mesh& m, std::string& why) {
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const Key a = Snap(m.positions[m.indices[t * 3 + k]]);
            const Key b = Snap(m.positions[m.indices[t * 3 + (k + 1) % 3]]);
            ++edges[{a, b}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        if (count != 1 || reverse == edges.end() || reverse->second != 1) {
            why = "an edge is used " + std::to_string(count) + " times, its reverse " +
                  std::to_string(reverse == edges.end() ? 0 : reverse->second);
            return false;
        }
    }
    return true;
}

std::shared_ptr<Platform::Mesh> Block(const Neighbourhood& around) {
    Platform::MeshBuilder b;
    BlockMesh::AddBlock(b, around);
    return b.Build();
}

Neighbourhood With(std::initializer_list<glm::ivec3> cells) {
    return Neighbourhood::Of([&](int x, int y, int z) {
        for (const glm::ivec3& c : cells) {
            if (c == glm::ivec3(x, y, z)) return true;
        }
        return false;
    });
}

}  // namespace

TEST(BlockMesh, ALoneBlockAndAFreeBoxAreClosedAndFaceOutwards) {
    std::string why;
    const auto lone = Block(With({}));
    EXPECT_TRUE(IsClosed(*lone, why)) << why;
    Platform::MeshBuilder b;
    BlockMesh::AddBevelBox(b, {0.25f, 0, 0}, {0.5f, 1, 1}, 0.07f);
    const auto box = b.Build();
    EXPECT_TRUE(IsClosed(*box, why)) << why;
    for (const auto& mesh : {lone, box}) {
        for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
            const Vector3& a = mesh->positions[mesh->indices[t * 3]];
            const Vector3& p = mesh->positions[mesh->indices[t * 3 + 1]];
            const Vector3& c = mesh->positions[mesh->indices[t * 3 + 2]];
            const Vector3 centre = mesh == lone ? Vector3(0) : Vector3(0.25f, 0, 0);
            EXPECT_GT(glm::dot(glm::cross(p - a, c - a), (a + p + c) / 3.0f - centre), 0.0f);
        }
    }
}

TEST(BlockMesh, HiddenFacesAreLeftOutAndOpenOnesKept) {
    struct Case {
        const char* name;
        Neighbourhood around;
        int hiddenAxis;  // 0..5 as +x -x +y -y +z -z
    };
    const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const Case cases[] = {
        {"right", With({{1, 0, 0}}), 0}, {"below", With({{0, -1, 0}}), 3}, {"behind", With({{0, 0, -1}}), 5}};
    for (const Case& c : cases) {
        const auto mesh = Block(c.around);
        int facing[6] = {};
        for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
            const Vector3 n = mesh->normals[mesh->indices[t * 3]];
            for (int a = 0; a < 6; ++a) {
                if (glm::dot(n, axes[a]) > 0.999f) ++facing[a];
            }
        }
        for (int a = 0; a < 6; ++a) {
            if (a == c.hiddenAxis) {
                EXPECT_EQ(facing[a], 0) << c.name << " axis " << a;
            } else {
                EXPECT_GT(facing[a], 0) << c.name << " axis " << a;
            }
        }
    }
}

TEST(BlockMesh, ATopRunsFlatToTheEdgeItSharesAndIsBevelledElsewhere) {
    const auto mesh = Block(With({{1, 0, 0}}));
    float topMaxX = -1.0f;
    float topMinX = 1.0f;
    for (std::size_t i = 0; i < mesh->vertexCount(); ++i) {
        if (mesh->normals[i].y > 0.999f) {
            topMaxX = std::max(topMaxX, mesh->positions[i].x);
            topMinX = std::min(topMinX, mesh->positions[i].x);
        }
    }
    EXPECT_NEAR(topMaxX, 0.5f, 1e-5f);                      // meets the neighbour's top
    EXPECT_NEAR(topMinX, -0.5f + BlockMesh::BEVEL, 1e-5f);  // the open edge is softened
    // Fewer triangles than a lone block: the shared face and its bevels are gone.
    EXPECT_LT(mesh->triangleCount(), Block(With({}))->triangleCount());
}

TEST(BlockMesh, NeighbourhoodsReadBackAndShareMeshes) {
    const Neighbourhood n = With({{1, 0, 0}, {-1, 1, -1}});
    EXPECT_TRUE(n.Solid(1, 0, 0));
    EXPECT_TRUE(n.Solid(-1, 1, -1));
    EXPECT_FALSE(n.Solid(0, 1, 0));
    EXPECT_FALSE(n.Solid(2, 0, 0));  // beyond the neighbourhood
    EXPECT_EQ(BlockMesh::Shared(n), BlockMesh::Shared(With({{-1, 1, -1}, {1, 0, 0}})));
    EXPECT_NE(BlockMesh::Shared(n), BlockMesh::Shared(With({})));
}
