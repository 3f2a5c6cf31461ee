// Bevelled block meshes: closed where nothing touches them, open exactly
// where a neighbour hides a face, and flat up to the shared edge where the
// surface runs on into the next block.

#include "game/art/BlockMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

using namespace Plenara;
using Platform::Vector3;

namespace {

using Key = std::tuple<long, long, long>;

// Rounds to thousandths, so corners reached by different arithmetic become one key: 0.4999996 and
// 0.5 both give 500. Whole numbers also give the maps an exact order. Normals are grouped through
// it as well.
Key Snap(const Vector3& p) {
    return {std::lround(p.x * 1000.0f), std::lround(p.y * 1000.0f), std::lround(p.z * 1000.0f)};
}

// Each directed edge of a closed, consistently wound surface appears once,
// and its reverse once.
bool IsClosed(const Platform::Mesh& m, std::string& why) {
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        for (int k = 0; k < 3; ++k) {
            // Corners are matched by position and not by index, because faces with different
            // normals keep separate vertices at the same place. For k = 0, 1, 2 the edges run 0 to
            // 1, 1 to 2 and 2 to 0, following the winding.
            const Key a = Snap(m.positions[m.indices[t * 3 + k]]);
            const Key b = Snap(m.positions[m.indices[t * 3 + (k + 1) % 3]]);
            ++edges[{a, b}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        // A count of two means two triangles run along the edge in the same direction, from an
        // overlap or a flipped winding. A missing reverse means a hole. Only the first such edge
        // is reported, and `why` stays untouched on success.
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

// The cells are offsets from the block in the middle, so {1, 0, 0} is its neighbour on the +x
// side. The lambda refers to the list by reference and must not be called after this function's
// caller has finished the expression.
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
    // A box off the origin, so that its own centre has to be used in the outward check below.
    BlockMesh::AddBevelBox(b, {0.25f, 0, 0}, {0.5f, 1, 1}, 0.07f);
    const auto box = b.Build();
    EXPECT_TRUE(IsClosed(*box, why)) << why;
    for (const auto& mesh : {lone, box}) {
        for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
            const Vector3& a = mesh->positions[mesh->indices[t * 3]];
            const Vector3& p = mesh->positions[mesh->indices[t * 3 + 1]];
            const Vector3& c = mesh->positions[mesh->indices[t * 3 + 2]];
            const Vector3 centre = mesh == lone ? Vector3(0) : Vector3(0.25f, 0, 0);
            // The cross product is the normal given by the winding, and it must point away from
            // the centre. That test is enough because both shapes are convex. A triangle without
            // area gives 0 and fails too.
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
    // The order must match hiddenAxis: a neighbour at {0, -1, 0} hides the face along axes[3],
    // which is -y.
    const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const Case cases[] = {
        {"right", With({{1, 0, 0}}), 0}, {"below", With({{0, -1, 0}}), 3}, {"behind", With({{0, 0, -1}}), 5}};
    for (const Case& c : cases) {
        const auto mesh = Block(c.around);
        int facing[6] = {};
        for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
            const Vector3 n = mesh->normals[mesh->indices[t * 3]];
            for (int a = 0; a < 6; ++a) {
                // A dot product above 0.999 allows less than three degrees of tilt, so the sloping
                // bevels are not counted as part of a face.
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
    // Both start outside the block's range of -0.5 to 0.5, on the wrong side, so the first upward
    // vertex replaces them. If no vertex faces up they stay, and both checks below fail.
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
    // The same cells in another order make an equal neighbourhood, which must give the same shared
    // mesh; a block with no neighbours must get a different one.
    EXPECT_EQ(BlockMesh::Shared(n), BlockMesh::Shared(With({{-1, 1, -1}, {1, 0, 0}})));
    EXPECT_NE(BlockMesh::Shared(n), BlockMesh::Shared(With({})));
}

namespace {

// Surface area by the direction it faces.
std::map<Key, float> AreaByNormal(const Platform::Mesh& m) {
    std::map<Key, float> area;
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        const Vector3& a = m.positions[m.indices[t * 3]];
        const Vector3& b = m.positions[m.indices[t * 3 + 1]];
        const Vector3& c = m.positions[m.indices[t * 3 + 2]];
        const Vector3 n = glm::cross(b - a, c - a);
        // The cross product is twice the triangle's area long, hence the half. Summing by
        // direction makes the result independent of how a surface is cut into triangles, so merged
        // and separate blocks can be compared.
        area[Snap(glm::normalize(n))] += 0.5f * glm::length(n);
    }
    return area;
}

// The same blocks drawn one by one, as the level drew them before merging.
std::shared_ptr<Platform::Mesh> OneByOne(const std::vector<glm::ivec3>& cells) {
    Platform::MeshBuilder b;
    for (const glm::ivec3& c : cells) {
        // Set before AddBlock, which builds around the origin, so that the block lands on its own
        // cell.
        b.SetTransform(glm::translate(Platform::Matrix4x4(1.0f), Vector3(c)));
        BlockMesh::AddBlock(b, Neighbourhood::Of([&](int x, int y, int z) {
                                // The neighbourhood asks in offsets, so the block's cell is added
                                // before the search: for c = {1, 0, 0}, offset {-1, 0, 0} looks
                                // for {0, 0, 0}.
                                return std::find(cells.begin(), cells.end(), c + glm::ivec3(x, y, z)) != cells.end();
                            }));
    }
    return b.Build();
}

std::vector<glm::ivec3> Floor(int side, bool hole) {
    std::vector<glm::ivec3> cells;
    for (int x = 0; x < side; ++x) {
        for (int z = 0; z < side; ++z) {
            // Side 5 with a hole leaves out {2, 0, 2} and gives 24 cells, so the hole is enclosed
            // by blocks on all sides.
            if (!(hole && x == side / 2 && z == side / 2)) cells.push_back({x, 0, z});
        }
    }
    return cells;
}

}  // namespace

TEST(BlockStructure, LooksLikeItsBlocksOneByOneClosedWithoutPinholes) {
    // Two blocks on one edge of a 3 by 3 floor add inner corners, where a wall meets a top.
    std::vector<glm::ivec3> stepped = Floor(3, false);
    stepped.push_back({0, 1, 0});
    stepped.push_back({1, 1, 0});
    const std::vector<std::pair<const char*, std::vector<glm::ivec3>>> shapes = {
        {"one block", {{0, 0, 0}}},
        {"a row", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        {"an L", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}},
        {"a tower", {{0, 0, 0}, {0, 1, 0}}},
        {"a floor", Floor(4, false)},
        {"a floor with a hole", Floor(5, true)},
        {"a floor with steps", stepped},
    };
    for (const auto& [name, cells] : shapes) {
        const auto merged = BlockMesh::Structure(cells);
        const auto single = OneByOne(cells);
        std::string why;
        // Closed also means no edge ends on another's side: a T-junction
        // leaves an edge without its exact reverse.
        EXPECT_TRUE(IsClosed(*merged, why)) << name << ": " << why;
        const auto mergedArea = AreaByNormal(*merged);
        const auto singleArea = AreaByNormal(*single);
        // Equal sizes together with the lookup of each direction below prove that both meshes face
        // exactly the same ways, with none added by merging.
        ASSERT_EQ(mergedArea.size(), singleArea.size()) << name;
        for (const auto& [normal, area] : singleArea) {
            ASSERT_TRUE(mergedArea.count(normal)) << name;
            EXPECT_NEAR(mergedArea.at(normal), area, 1e-3f) << name;
        }
        // Equality is allowed because a lone block has nothing to merge with.
        EXPECT_LE(merged->triangleCount(), single->triangleCount()) << name;
    }
}

TEST(BlockStructure, AFlatFloorTopIsOneQuad) {
    const auto mesh = BlockMesh::Structure(Floor(6, false));
    int up = 0;
    for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
        if (mesh->normals[mesh->indices[t * 3]] == Vector3(0.0f, 1.0f, 0.0f)) ++up;
    }
    // Two triangles make one quad for all 36 tops, where separate blocks would need at least 72.
    // The exact comparison with straight up leaves the bevels out of the count.
    EXPECT_EQ(up, 2);
    EXPECT_LT(mesh->triangleCount(), OneByOne(Floor(6, false))->triangleCount() / 4);
}

namespace {

// The vertex shades of a structure's open faces lying in the plane y = 0.5
// (the tops of the floor's layer) at a point, and of its bevels.
std::vector<float> TopShadesAt(const Platform::Mesh& m, float x, float z) {
    std::vector<float> shades;
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const Vector3& p = m.positions[i];
        if (m.normals[i].y > 0.99f && std::fabs(p.y - 0.5f) < 1e-4f && std::fabs(p.x - x) < 1e-4f &&
            std::fabs(p.z - z) < 1e-4f)
            shades.push_back(m.colors[i].r);
    }
    return shades;
}

}  // namespace

TEST(BlockMeshShading, FacesDarkenTowardsTheWallsAndCornersTheyMeetAndBevelsAreLit) {
    // A floor of three by three with a wall block on its -x, +z corner side.
    std::vector<glm::ivec3> cells;
    for (int x = 0; x < 3; ++x) {
        for (int z = 0; z < 3; ++z) cells.push_back({x, 0, z});
    }
    const auto open = BlockMesh::Structure(cells);
    cells.push_back({0, 1, 2});
    const auto cornered = BlockMesh::Structure(cells);
    ASSERT_EQ(open->colors.size(), open->positions.size());

    // With nothing standing on it, the floor's face is at its own tone everywhere.
    for (std::size_t i = 0; i < open->positions.size(); ++i) {
        if (open->normals[i].y > 0.99f) {
            EXPECT_FLOAT_EQ(open->colors[i].r, 1.0f);
        }
    }
    struct Case {
        float x, z;
        const char* where;
        float most;  // the lightest the point may be
        float least;
    };
    // The wall's foot is the square x -0.5 … 0.5, z 1.5 … 2.5.
    const Case cases[] = {
        {0.5f, 1.5f, "where the wall's foot has a corner", 1.0f - BlockMesh::CORNER_DARKENING * 0.99f,
         1.0f - BlockMesh::CORNER_DARKENING * 1.01f},
        {1.5f, 0.5f, "a block away from the wall", 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const std::vector<float> shades = TopShadesAt(*cornered, c.x, c.z);
        ASSERT_FALSE(shades.empty()) << c.where;
        for (float s : shades) {
            EXPECT_LE(s, c.most) << c.where;
            EXPECT_GE(s, c.least) << c.where;
        }
    }
    // The bevels of convex edges carry the lit outline, the faces do not.
    bool litBevel = false;
    for (std::size_t i = 0; i < open->positions.size(); ++i) {
        const Vector3& n = open->normals[i];
        const bool bevel = std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) > 1.01f;
        if (bevel) {
            EXPECT_FLOAT_EQ(open->colors[i].r, BlockMesh::EDGE_LIGHT);
            litBevel = true;
        }
    }
    EXPECT_TRUE(litBevel);
}
