// The marks a built level lays on its nodes: chevrons over every drop edge
// and on down the side below it, with a ring on the face the drop lands on,
// or the void's broken chevron and cross where it lands nowhere; a rolling
// ribbon over every twist edge that ends on the face the twist lands on; the
// slide panel on walk-through faces; each pointing over its own edge, and
// nothing anywhere else.

#include "game/GameComponents.h"
#include "game/art/BlockMesh.h"
#include "game/art/PropMeshes.h"
#include "game/level/Game.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "game/walk/CenterPoint.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Plenara;
using Platform::MeshRenderer;
using Platform::Vector3;
namespace Math = Platform::Math;

namespace {

struct BuiltScene {
    Platform::Engine engine;
    std::string error;

    explicit BuiltScene(const std::string& text) {
        RegisterGameComponents(engine);
        LevelDescription level;
        error = LevelFile::Parse(text, "marks.level", level).Text();
        if (error.empty()) LevelBuilder::Build(engine, level);
    }

    std::vector<MeshRenderer*> Marks() {
        std::vector<MeshRenderer*> marks;
        for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>(true)) {
            const std::string& name = r->gameObject().name;
            if (name == "Drop Mark" || name == "Void Mark" || name == "Landing Mark" || name == "Twist Mark" ||
                name == "Slide Mark") {
                marks.push_back(r);
            }
        }
        return marks;
    }
};

std::string AxisText(const Vector3& v) {
    return LevelFile::AxisName({Math::RoundToInt(v.x), Math::RoundToInt(v.y), Math::RoundToInt(v.z)});
}

// A landing mark lies on the node of the face it marks, or on the level's
// root at the point the way down meets a face with no node.
std::string DescribeLanding(const MeshRenderer& mark) {
    const Platform::Transform& at = mark.transform();
    const std::string face = AxisText(at.up());
    if (const CenterPoint* node = at.parent()->gameObject().GetComponent<CenterPoint>()) {
        return "landing " + node->transform().parent()->gameObject().name + " " + face;
    }
    const Vector3 p = at.position();
    char where[64];
    std::snprintf(where, sizeof where, "%.2f %.2f %.2f", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return std::string("landing at ") + where + " " + face;
}

const CenterPoint& NodeOf(const MeshRenderer& mark) {
    const CenterPoint* node = mark.transform().parent()->gameObject().GetComponent<CenterPoint>();
    EXPECT_NE(node, nullptr) << mark.gameObject().name;
    return *node;
}

// "KIND PIECE FACE TOWARDS": the piece the node is on ("Block 1 0 0",
// "Step 0 1 2"), the face and the way the mark points, as a level file names
// them; "small" when it is scaled to a half step's top.
std::string Describe(const MeshRenderer& mark) {
    if (mark.mesh() == PropMeshes::LandingMark()) return DescribeLanding(mark);
    const Platform::Transform& at = NodeOf(mark).transform();
    const std::string where = at.parent()->gameObject().name + " " + AxisText(at.up());
    if (mark.mesh() == PropMeshes::SlideMark()) return "walkthrough " + where;
    std::string kind = mark.gameObject().name;
    if (mark.mesh() == PropMeshes::TwistMark(true)) kind = "twistClockwise";
    if (mark.mesh() == PropMeshes::TwistMark(false)) kind = "twistCounterClockwise";
    if (mark.mesh() == PropMeshes::DropMark()) kind = "drop";
    if (mark.mesh() == PropMeshes::VoidMark()) kind = "void";
    const float scale = mark.transform().localScale().x;
    return kind + " " + where + " " + AxisText(mark.transform().forward()) + (scale < 0.99f ? " small" : "");
}

struct Case {
    const char* name;
    const char* level;
    std::set<std::string> marks;
};

// Three blocks in a row, a box standing on the middle one.
constexpr const char* PLAIN = R"(title Plain
layer 0
###
layer 1
.b.
start 0 0 0 +y +z
goal 2 0 0 +y
)";

// Two drops over the corner of one top, one from a side face over its top
// edge, and two where the face between two tops has no node.
constexpr const char* DROPS = R"(title Drops
layer 0
###.
#...
start 0 0 0 +y +z
goal 0 0 1 +y
edge 2 0 1 +y +x drop
edge 2 0 1 +y +z drop
edge 2 0 1 -z +y drop
noface 1 0 1 +y
)";

// A block standing on the near left one of four: its top drops onto the two
// tops beside it.
constexpr const char* LANDINGS = R"(title Landings
layer 1
..
#.
layer 0
##
##
start 0 1 0 +y +z
goal 1 0 1 +y
edge 0 1 0 +y +x drop
edge 0 1 0 +y +z drop
)";

constexpr const char* BOXED = R"(title Boxed
layer 2
#.
layer 1
.b
layer 0
##
start 0 2 0 +y +z
goal 1 0 0 -z
edge 0 2 0 +y +x drop
)";

// A tower three blocks high: walking off its top, the creature's body meets
// the blocks under the top one on the way down and it turns back, so the
// edge is a wall, with no mark.
constexpr const char* TOWER = R"(title Tower
layer 2
#.
layer 1
#.
layer 0
##
start 0 2 0 +y +z
goal 1 0 0 -z
edge 0 2 0 +y +x drop
)";

constexpr const char* CLOCKWISE = R"(title Clockwise
layer 2
...#
layer 1
...#
layer 0
##.#
start 0 0 0 +y +z
goal 3 2 0 +y
edge 1 0 0 +y +x twistClockwise
)";

constexpr const char* COUNTER_CLOCKWISE = R"(title Counter
layer 0
##.#
....
layer -1
...#
....
start 0 0 1 +y +z
goal 3 -1 1 -y
edge 1 0 1 +y +x twistCounterClockwise
)";

// A half step level with a block's top, walked onto flat, a drop beyond it
// onto a block lower down. The step crowds the near block's +z face out of
// its node, so the far block's +z face would walk off towards it, but the
// step stands in the way: the creature turns back, and the edge has no mark.
constexpr const char* STEP = R"(title Step
layer 0
.
.
##
layer -1
#
.
.
step 0 1 2 +y
stepedge 0 1 2 +z drop
start 1 0 0 +y +z
goal 0 0 0 +y
)";

constexpr const char* ICE = R"(title Ice
layer 0
###
start 0 0 0 +y +z
goal 2 0 0 +y
walkthrough 1 0 0 +y
edge 1 0 0 +y -z drop
)";

}  // namespace

TEST(EdgeMarks, EveryDropAndTwistEdgeHasOneMarkPointingOverItAndNothingElseHasAny) {
    const Case cases[] = {
        {"plain", PLAIN, {}},
        // Where the way down meets a face with no node in reach, the creature
        // comes to rest at that point, beside the edge.
        {"drops",
         DROPS,
         {"void Block 2 0 1 +y +x", "void Block 2 0 1 +y +z", "void Block 2 0 1 -z +y", "drop Block 0 0 1 +y +x",
          "landing at 0.72 0.50 1.00 +y", "drop Block 2 0 1 +y -x", "landing at 1.28 0.50 1.00 +y"}},
        // A box on the landing does not count: boxes move.
        {"under a box", BOXED, {"drop Block 0 2 0 +y +x", "landing Block 1 0 0 +y"}},
        {"landings",
         LANDINGS,
         {"drop Block 0 1 0 +y +x", "landing Block 1 0 0 +y", "drop Block 0 1 0 +y +z", "landing Block 0 0 1 +y"}},
        {"clockwise", CLOCKWISE, {"twistClockwise Block 1 0 0 +y +x"}},
        {"counter-clockwise", COUNTER_CLOCKWISE, {"twistCounterClockwise Block 1 0 1 +y +x"}},
        {"tower", TOWER, {}},
        {"half step", STEP, {"drop Step 0 1 2 +y +z small", "landing Block 0 -1 2 +y"}},
        {"ice", ICE, {"walkthrough Block 1 0 0 +y", "void Block 1 0 0 +y -z"}},
    };
    for (const Case& c : cases) {
        BuiltScene scene(c.level);
        ASSERT_EQ(scene.error, "") << c.name;
        std::multiset<std::string> found;
        for (const MeshRenderer* mark : scene.Marks()) {
            found.insert(Describe(*mark));
            EXPECT_TRUE(mark->isStatic()) << c.name;
            if (mark->mesh() == PropMeshes::LandingMark()) continue;
            EXPECT_NEAR(Math::Angle(mark->transform().up(), NodeOf(*mark).transform().up()), 0.0f, 0.01f) << c.name;
        }
        EXPECT_EQ(found, std::multiset<std::string>(c.marks.begin(), c.marks.end())) << c.name;
    }
}

TEST(EdgeMarks, ATwistRibbonEndsInItsArrowheadOnTheFaceTheStepLandsOn) {
    for (const char* level : {CLOCKWISE, COUNTER_CLOCKWISE}) {
        BuiltScene scene(level);
        ASSERT_EQ(scene.error, "");
        const std::vector<MeshRenderer*> marks = scene.Marks();
        ASSERT_EQ(marks.size(), 1u);
        const MeshRenderer& mark = *marks[0];
        const CenterPoint& node = NodeOf(mark);
        // Where the game itself puts the creature at the end of the step.
        const PathPoint landing = node.GetPath(mark.transform().forward()).back();
        // The ribbon's tip: its point furthest along the walk.
        const Platform::Matrix4x4 toWorld = mark.transform().localToWorldMatrix();
        Vector3 tip(0.0f);
        float furthest = -1e9f;
        for (const Vector3& p : mark.mesh()->positions) {
            const Vector3 world(toWorld * Platform::Vector4(p, 1.0f));
            const float along = Math::Dot(world - node.transform().position(), mark.transform().forward());
            if (along > furthest) furthest = along, tip = world;
        }
        // Just off the landing face, inside its square, well onto it (not
        // over its edge) and short of its middle, where the creature comes to stand.
        const Vector3 offset = tip - landing.position;
        const float off = Math::Dot(offset, landing.normal);
        EXPECT_GT(off, 0.0f);
        EXPECT_LT(off, 0.06f);
        const Vector3 inPlane = offset - off * landing.normal;
        EXPECT_LT(std::fabs(inPlane.x), 0.5f);
        EXPECT_LT(std::fabs(inPlane.y), 0.5f);
        EXPECT_LT(std::fabs(inPlane.z), 0.5f);
        const float along = Math::Dot(offset, mark.transform().forward());
        EXPECT_GT(along, -0.4f);
        EXPECT_LT(along, -0.05f);
    }
}

TEST(EdgeMarks, TheMarksStayOnTheirFaceWhereTheyLieOverTheBlock) {
    // Local to the node: the face is y = 0 within |x|, |z| <= 0.5, its
    // bevelled edge falls away over the last BEVEL towards each side.
    struct Shape {
        const char* name;
        std::shared_ptr<Platform::Mesh> mesh;
    };
    const Shape shapes[] = {{"drop", PropMeshes::DropMark()},
                            {"clockwise", PropMeshes::TwistMark(true)},
                            {"counter-clockwise", PropMeshes::TwistMark(false)}};
    for (const Shape& s : shapes) {
        ASSERT_TRUE(s.mesh->IsValid()) << s.name;
        int overTheFace = 0;
        for (const Vector3& p : s.mesh->positions) {
            if (p.z >= 0.5f) continue;
            ++overTheFace;
            EXPECT_LT(std::fabs(p.x), 0.5f) << s.name;
            EXPECT_GT(p.z, 0.0f) << s.name << ": behind the node's middle";
            const float bevelDrop = std::max(0.0f, std::max(std::fabs(p.x), p.z) - (0.5f - BlockMesh::BEVEL));
            EXPECT_GT(p.y, -bevelDrop) << s.name << " sinks into the block at z " << p.z;
            EXPECT_LT(p.y, 0.06f) << s.name << " floats above the face at z " << p.z;
        }
        EXPECT_GT(overTheFace, 0) << s.name;
    }
}

TEST(EdgeMarks, AMarkGoesWhereItsBlockGoes) {
    BuiltScene scene(CLOCKWISE);
    ASSERT_EQ(scene.error, "");
    Platform::GameObject* block = scene.engine.Find("Level/Block 1 0 0");
    ASSERT_NE(block, nullptr);
    block->transform().SetPositionAndRotation({1.0f, 3.0f, 2.0f}, Math::AngleAxis(90.0f, Math::Forward));
    const std::vector<MeshRenderer*> marks = scene.Marks();
    ASSERT_EQ(marks.size(), 1u);
    const Platform::Transform& mark = marks[0]->transform();
    const Platform::Transform& node = NodeOf(*marks[0]).transform();
    EXPECT_LT(Math::Distance(mark.position(), node.position()), 1e-5f);
    EXPECT_LT(Math::Distance(mark.forward(), node.rotation() * Math::Right), 1e-5f);  // still over its +x edge
    EXPECT_LT(Math::Distance(mark.position(), Vector3(1.0f, 3.0f, 2.0f) + 0.5f * block->transform().up()), 1e-5f);
}

TEST(EdgeMarks, ADropMarkGoesOnDownTheSideBelowItsEdgeWhereAStandingCreatureLeavesItInSight) {
    struct DropCase {
        const char* name;
        const char* level;
    };
    // Tops, a side face over its top edge, and a half step's top, scaled.
    const DropCase cases[] = {{"drops", DROPS}, {"half step", STEP}};
    for (const DropCase& c : cases) {
        BuiltScene scene(c.level);
        ASSERT_EQ(scene.error, "") << c.name;
        int drops = 0;
        for (const MeshRenderer* mark : scene.Marks()) {
            if (mark->mesh() != PropMeshes::DropMark()) continue;
            ++drops;
            const Platform::Transform& at = mark->transform();
            const std::string name = std::string(c.name) + " " + Describe(*mark);
            const float width = at.localScale().x;  // of the face it lies on
            const Vector3 node = NodeOf(*mark).transform().position();
            const Platform::Matrix4x4 toWorld = at.localToWorldMatrix();
            struct Beyond {
                float height;  // along the face's way up, from its middle
                float across;  // from the middle of the edge
            };
            std::vector<Beyond> beyond;
            float spread = 0.0f;  // of the part on the face, towards the edge's ends
            for (const Vector3& p : mark->mesh()->positions) {
                const Vector3 offset = Vector3(toWorld * Platform::Vector4(p, 1.0f)) - node;
                const float along = Math::Dot(offset, at.forward());
                if (along <= 0.5f * width) {
                    spread = std::max(spread, std::fabs(Math::Dot(offset, at.right())));
                    continue;
                }
                // Just off the side face that falls away below the edge, ...
                EXPECT_LT(along, 0.53f * width) << name << ": stands off the side face";
                beyond.push_back({Math::Dot(offset, at.up()), Math::Dot(offset, at.right())});
            }
            // A creature standing in the middle of the face leaves its sides in sight.
            EXPECT_GT(spread, 0.3f * width) << name;
            ASSERT_FALSE(beyond.empty()) << name << ": nothing past the edge";
            // ... below the bevel and within the upper half of that side, ...
            for (const Beyond& b : beyond) {
                EXPECT_LE(b.height, -BlockMesh::BEVEL * width + 1e-4f) << name;
                EXPECT_GT(b.height, -0.5f * width) << name;
                EXPECT_LT(std::fabs(b.across), 0.5f * width) << name;
            }
            // ... pointing down: its lowest point is in the middle, its widest
            // points trail above it.
            const auto lowest = std::min_element(beyond.begin(), beyond.end(),
                                                 [](const Beyond& a, const Beyond& b) { return a.height < b.height; });
            const auto widest = std::max_element(beyond.begin(), beyond.end(), [](const Beyond& a, const Beyond& b) {
                return std::fabs(a.across) < std::fabs(b.across);
            });
            EXPECT_LT(std::fabs(lowest->across), 0.01f * width) << name;
            EXPECT_GT(widest->height, lowest->height + 0.05f * width) << name;
        }
        EXPECT_GT(drops, 0) << c.name;
    }
}

TEST(EdgeMarks, ACreatureWalkingOverADropEdgeComesToRestOnItsLandingMarkAndOverTheVoidComesBack) {
    for (const char* level : {DROPS, LANDINGS, STEP}) {
        BuiltScene scene(level);
        ASSERT_EQ(scene.error, "");
        Game* game = Game::Instance(scene.engine);
        ASSERT_NE(game, nullptr);
        ASSERT_GE(game->SettleEntry(), 0);
        Character* character = scene.engine.FindObjectOfType<Character>();
        ASSERT_NE(character, nullptr);
        std::vector<Vector3> landings;
        std::vector<const MeshRenderer*> edges;
        for (const MeshRenderer* mark : scene.Marks()) {
            if (mark->mesh() == PropMeshes::LandingMark()) landings.push_back(mark->transform().position());
            if (mark->mesh() == PropMeshes::DropMark() || mark->mesh() == PropMeshes::VoidMark()) edges.push_back(mark);
        }
        ASSERT_FALSE(edges.empty());
        for (const MeshRenderer* mark : edges) {
            const std::string name = Describe(*mark);
            const Platform::Transform& node = NodeOf(*mark).transform();
            character->transform().SetPositionAndRotation(node.position(),
                                                          Math::LookRotation(mark->transform().forward(), node.up()));
            game->StoreUndo();
            character->Move(mark->transform().forward());
            ASSERT_GE(game->Settle(), 0) << name;
            const Vector3 at = character->transform().position();
            if (mark->mesh() == PropMeshes::VoidMark()) {
                EXPECT_LT(Math::Distance(at, node.position()), 0.01f) << name << ": the fall is taken back";
                continue;
            }
            const bool onALanding = std::any_of(landings.begin(), landings.end(),
                                                [&at](const Vector3& l) { return Math::Distance(at, l) < 0.01f; });
            EXPECT_TRUE(onALanding) << name << " came to rest at " << at.x << " " << at.y << " " << at.z;
        }
    }
}

TEST(EdgeMarks, ADropEdgeWhoseWayDownMeetsABlockIsWalkedBackFrom) {
    BuiltScene scene(TOWER);
    ASSERT_EQ(scene.error, "");
    Game* game = Game::Instance(scene.engine);
    ASSERT_NE(game, nullptr);
    ASSERT_GE(game->SettleEntry(), 0);
    Character* character = scene.engine.FindObjectOfType<Character>();
    ASSERT_NE(character, nullptr);
    const Vector3 start = character->transform().position();
    game->StoreUndo();
    character->Move(Math::Right);
    ASSERT_GE(game->Settle(), 0);
    EXPECT_LT(Math::Distance(character->transform().position(), start), 0.01f);
    EXPECT_TRUE(scene.Marks().empty());
}
