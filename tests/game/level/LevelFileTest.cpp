// Level files: what the builder derives, what authors write, what it refuses.

#include "game/boxes/PhysicsObject.h"
#include "game/boxes/Stairs.h"
#include "game/level/Game.h"
#include "game/level/LevelFile.h"
#include "game/pieces/Goal.h"
#include "game/pieces/Piece.h"
#include "game/walk/CenterPoint.h"
#include "game/walk/Character.h"
#include "game/walk/GravityFlip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;

namespace {

const char* FLOOR = "layer 0\n###\n###\n";

// Builds the oversized inputs for the limit cases. The text is joined as it stands, so a caller
// that wants separate lines must end it with a newline; zero or fewer times gives an empty string.
std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Runs broken texts through the parser and compares the start of each error, then parses two good
// texts to show which values stay at their defaults and which are taken from the file.
TEST(LevelFile, FaultsNameTheFileLineAndFault) {
    // The expected text is only a beginning, so it may stop before the end of a long message, as
    // the bare 'card' case does after "edge, wall, ".
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::string ok = std::string(FLOOR) + "start 0 0 0 +y +z\ngoal 2 0 1 +y\n";
    const Case cases[] = {
        {ok + "strat 0 0 0 +y +z\n", "t.level:6: unknown word 'strat'"},
        {"layer 0\n#x#\n", "t.level:2: unknown cell 'x'"},
        {std::string(FLOOR) + "layer 0\n###\n###\n", "t.level:4: layer 0 given twice (first on line 1)"},
        {std::string(FLOOR) + "layer 1\n###\n", "t.level:5: layer 1 has 1 rows; every layer needs the same number (2)"},
        {ok + "start 1 0 0 +y +z\n", "t.level:6: start given twice (first on line 4)"},
        {std::string(FLOOR) + "start 0 1 0 +y +z\ngoal 2 0 1 +y\n",
         "t.level:4: no face at 0 1 0 +y: the cell is empty"},
        {std::string(FLOOR) + "start 0 0 0 +y +z\ngoal 1 0 0 +x\n",
         "t.level:5: no face at 1 0 0 +x: it is covered by the block at 2 0 0"},
        {std::string(FLOOR) + "start 0 0 0 +y +y\ngoal 2 0 1 +y\n",
         "t.level:4: the creature cannot face +y on a +y face"},
        {ok + "edge 0 0 0 +y +y none\n", "t.level:6: a +y face has no edge towards +y"},
        {ok + "edge 0 0 0 +y +x sideways\n", "t.level:6: unknown edge kind 'sideways'"},
        {ok + "edge 0 0 0 +y +x none\nedge 0 0 0 +y +x drop\n",
         "t.level:7: edge 0 0 0 +y +x given twice (first on line 6)"},
        {ok + "edge 0 0 0 +y +z twistClockwise\n",
         "t.level:6: twistClockwise from 0 0 0 +y towards +z ends where no face is to land on"},
        {ok + "edge 0 0 0 +y +x stairsUpwards\n",
         "t.level:6: stairsUpwards from 0 0 0 +y towards +x ends where no face is to land on"},
        {ok + "stairs 1 0 1 +y +x\n", "t.level:6: no stairs block ('s') at 1 0 1"},
        {ok + "noface 0 0 0 +x\n", "t.level:6: no face at 0 0 0 +x: it is covered by the block at 1 0 0"},
        {ok + "flip 0 0 0 +y\nflip 0 0 0 +y\n", "t.level:7: face 0 0 0 +y given twice (first on line 6)"},
        {ok + "deco Lamp 1 one 2\n", "t.level:6: 'one' is not a number"},
        {std::string(FLOOR) + "goal 2 0 1 +y\n", "t.level:0: no start"},
        {std::string(FLOOR) + "start 0 0 0 +y +z\n", "t.level:0: no goal"},
        {"start 0 0 0 +y +z\n", "t.level:0: no blocks"},
        // Limits: a level's box, its cells and its decorations are bounded
        // before anything dense is allocated for them.
        {"layer 0\n" + std::string(65, '#') + "\n", "t.level:2: row of 65 cells; a level is at most 64 wide"},
        {"layer 0\n" + Repeated("#\n", 65), "t.level:66: more than 64 rows; a level is at most 64 deep"},
        {"layer -10000\n#\nlayer 10000\n#\n", "t.level:3: layers span 20001 heights; a level is at most 64 high"},
        {"layer 0\n" + Repeated(std::string(64, '#') + "\n", 64) + "layer 1\n" +
             Repeated(std::string(64, '#') + "\n", 64),
         "t.level:130: more than 4096 blocks, stairs and boxes"},
        {ok + Repeated("deco Lamp 0 0 0\n", 257), "t.level:262: more than 256 decorations"},
        {ok + "par 0\n", "t.level:6: par '0' is not a swipe count (1 or more)"},
        {ok + "par three\n", "t.level:6: par 'three' is not a swipe count (1 or more)"},
        {ok + "par 3\npar 4\n", "t.level:7: par given twice (first on line 6)"},
        {ok + "camera 21\n", "t.level:6: expected 'camera DISTANCE AROUND'"},
        {ok + "camera 9.5 0\n", "t.level:6: camera distance '9.5' is not a number from 10 to 42"},
        {ok + "camera 43 0\n", "t.level:6: camera distance '43' is not a number from 10 to 42"},
        {ok + "camera far 0\n", "t.level:6: camera distance 'far' is not a number from 10 to 42"},
        {ok + "camera 21 1.5\n", "t.level:6: camera around '1.5' is not a number from 0 to 1"},
        {ok + "camera 21 -0.1\n", "t.level:6: camera around '-0.1' is not a number from 0 to 1"},
        {ok + "camera 21 0\ncamera 25 0\n", "t.level:7: camera given twice (first on line 6)"},
        {ok + "needs boxes\n", "t.level:6: unknown need 'boxes' (use box, flip, detour or pushback)"},
        {ok + "needs\n", "t.level:6: expected 'needs WHAT' (use box, flip, detour or pushback)"},
        {ok + "card\n", "t.level:6: expected 'card NAME' (use edge, wall, "},
        {ok + "card ice\n",
         "t.level:6: unknown card 'ice' (use edge, wall, underside, drop, void, twist, stairs, "
         "halfstep, walkthrough, box, boxgravity, flip, freecamera)"},
        {ok + "card box\ncard box\n", "t.level:7: card box given twice"},
    };
    for (const Case& c : cases) {
        // A fresh description for each case, so nothing a failed parse filled in can reach the
        // next one and turn up there as a duplicate.
        LevelDescription level;
        const std::string err = LevelFile::Parse(c.text, "t.level", level).Text();
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. A text that parses without a fault gives an empty error, which matches no
        // expected beginning and fails the case.
        EXPECT_EQ(err.rfind(c.expected, 0), 0u) << "got: " << err << "\nwanted: " << c.expected << "\n" << c.text;
    }
    LevelDescription level;
    // Comment lines, empty lines and a comment after a statement must all be accepted.
    EXPECT_EQ(LevelFile::Parse(ok + "// a comment\n\nedge 2 0 1 +y +x drop  // trailing\n", "t.level", level).Text(),
              "");
    // Zero means that no par was written. It cannot be confused with a written value, since 'par
    // 0' is refused above.
    EXPECT_EQ(level.par, 0);
    EXPECT_TRUE(level.cards.empty());
    // Lines count from 1, so zero says there was no camera line.
    EXPECT_EQ(level.cameraLine, 0);
    EXPECT_FALSE(level.needsBox || level.needsFlip || level.needsDetour || level.needsPushback);
    LevelDescription described;
    ASSERT_EQ(LevelFile::Parse(ok + "par 3\ncamera 23.5 0.6\nneeds flip\nneeds detour\nneeds pushback\ncard box\ncard "
                                    "boxgravity\n",
                               "t.level", described)
                  .Text(),
              "");
    // Cards are kept in the order in which they were written.
    EXPECT_EQ(described.cards, (std::vector<std::string>{"box", "boxgravity"}));
    EXPECT_EQ(described.par, 3);
    EXPECT_FLOAT_EQ(described.cameraDistance, 23.5f);
    EXPECT_FLOAT_EQ(described.cameraAround, 0.6f);
    EXPECT_EQ(described.cameraLine, 7);
    EXPECT_EQ(described.parLine, 6);
    EXPECT_TRUE(described.needsFlip);
    EXPECT_TRUE(described.needsDetour);
    EXPECT_TRUE(described.needsPushback);
    // The text has 'card box' but no 'needs box'; a card must not set the need of the same name.
    EXPECT_FALSE(described.needsBox);
}

// Looks a node up by the object names the builder gives, for example "2 0 2" and "+y" for
// Level/Block 2 0 2/CenterPoint +y. The spelling must match exactly. Null means no such object was
// built, which the tests also use to show that a face has no node.
CenterPoint* Node(const LevelScene& scene, const std::string& cell, const std::string& face) {
    Platform::GameObject* object = scene.engine.Find("Level/Block " + cell + "/CenterPoint " + face);
    return object ? object->GetComponent<CenterPoint>() : nullptr;
}

// The first three cases are links worked out from the blocks alone; the other five are written in
// the fixture and must win over what the blocks suggest. After them come the wall sides of two
// corners, then faces that are marked or left out.
TEST(LevelBuilder, DerivesEdgesFromTheBlocksAndTakesTheAuthorsWord) {
    LevelScene scene(FixtureLevel("edges.level"));
    ASSERT_EQ(scene.error, "");
    scene.Frames(1);
    // The cell names a block whose +y face is stood on, and the direction is the way walked off
    // that face, so it lies in the face's plane.
    struct Case {
        const char* cell;
        Vector3 direction;
        CurveType expected;
    };
    const Case cases[] = {
        {"2 0 2", {0, 0, 1}, CurveType::normal},                 // a block continues on the plane
        {"2 0 2", {1, 0, 0}, CurveType::convex},                 // nothing: round the edge
        {"2 0 1", {0, 0, -1}, CurveType::concave},               // the tower rises across the edge
        {"0 0 4", {-1, 0, 0}, CurveType::none},                  // written: no way
        {"4 0 4", {1, 0, 0}, CurveType::normal},                 // written: a drop
        {"0 0 4", {1, 0, 0}, CurveType::twistCounterClockwise},  // written
        {"4 0 4", {-1, 0, 0}, CurveType::twistClockwise},        // written
        {"2 0 3", {1, 0, 0}, CurveType::stairsUpwards},          // written over a derived concave
    };
    for (const Case& c : cases) {
        CenterPoint* node = Node(scene, c.cell, "+y");
        ASSERT_NE(node, nullptr) << c.cell;
        EXPECT_EQ(node->GetCurveType(c.direction), c.expected) << c.cell;
    }
    // The wall of the tower facing the walker links back to the floor as concave.
    CenterPoint* wall = Node(scene, "2 1 0", "+z");
    ASSERT_NE(wall, nullptr);
    // This is the third case seen from the other side: walking -z from the top of 2 0 1 meets
    // block 2 1 0, and walking down that block's +z face leads back to the floor.
    EXPECT_EQ(wall->GetCurveType(Vector3{0, -1, 0}), CurveType::concave);
    // Where the author wrote stairs over a concave corner, the wall side closes
    // rather than linking back and undoing the stairs.
    CenterPoint* stairsWall = Node(scene, "3 1 3", "-x");
    ASSERT_NE(stairsWall, nullptr);
    EXPECT_EQ(stairsWall->GetCurveType(Vector3{0, -1, 0}), CurveType::none);
    // The node is used without a null check because the first case above has already asserted that
    // it exists. That also shows the block is there, so the nulls below concern its faces and not
    // a missing block.
    EXPECT_TRUE(Node(scene, "2 0 2", "+y")->walkThrough);
    EXPECT_EQ(Node(scene, "2 0 2", "-y"), nullptr);  // noface
    EXPECT_EQ(Node(scene, "2 0 2", "+z"), nullptr);  // covered by the next block
}

TEST(LevelBuilder, EveryNodeSitsOnItsFaceFacingOut) {
    LevelScene scene(FixtureLevel("edges.level"));
    ASSERT_EQ(scene.error, "");
    const auto nodes = scene.engine.FindObjectsOfType<CenterPoint>();
    // Without this the loop would pass on a level that built no nodes at all.
    ASSERT_FALSE(nodes.empty());
    for (const CenterPoint* node : nodes) {
        const Platform::Transform& t = node->transform();
        // The parent is the block, whose position is the centre of a unit cube. A node sits half a
        // unit from it along its own up, so the +y node of a block at 2 0 2 is at 2 0.5 2.
        const Vector3 block = t.parent()->position();
        EXPECT_TRUE(Platform::Math::Approximately(t.position() - block, t.up() * 0.5f, 1e-5f)) << t.gameObject().name;
        // The face axis matches the node's name.
        const Vector3 up = t.up();
        // Cuts off the prefix and leaves the face: "CenterPoint +x" gives "+x". Any text not
        // listed below is compared with -z.
        const std::string face = t.gameObject().name.substr(std::string("CenterPoint ").size());
        const Vector3 named = face == "+x"   ? Vector3{1, 0, 0}
                              : face == "-x" ? Vector3{-1, 0, 0}
                              : face == "+y" ? Vector3{0, 1, 0}
                              : face == "-y" ? Vector3{0, -1, 0}
                              : face == "+z" ? Vector3{0, 0, 1}
                                             : Vector3{0, 0, -1};
        EXPECT_TRUE(Platform::Math::Approximately(up, named, 1e-5f)) << t.gameObject().name;
        EXPECT_EQ(t.gameObject().layer(), Layers::CenterPointLayer);
    }
}

// Checks the built objects by name, parent and component, before this test steps a frame, so
// positions are those the builder gave. The size and null assertions come before the indexing and
// dereferencing that rely on them.
TEST(LevelBuilder, BuildsEveryPieceWithTheObjectsTheGameLooksFor) {
    LevelScene scene(FixtureLevel("pieces.level"));
    ASSERT_EQ(scene.error, "");
    Platform::Engine& e = scene.engine;
    EXPECT_EQ(e.FindObjectsOfType<Game>().size(), 1u);
    ASSERT_NE(Platform::Camera::Main(e), nullptr);

    // A block: Piece on the block, its solid collider and its nodes side by side under it.
    Platform::GameObject* block = e.Find("Level/Block 0 0 0");
    ASSERT_NE(block, nullptr);
    EXPECT_NE(block->GetComponent<Piece>(), nullptr);
    Platform::Transform* solid = block->transform().Find("Collider");
    ASSERT_NE(solid, nullptr);
    const auto* solidCollider = solid->gameObject().GetComponent<Platform::BoxCollider>();
    ASSERT_NE(solidCollider, nullptr);
    EXPECT_FALSE(solidCollider->isTrigger);
    Platform::GameObject* topNode = e.Find("Level/Block 0 0 0/CenterPoint +y");
    ASSERT_NE(topNode, nullptr);
    // The node hangs directly under the block, beside the collider and not below it.
    EXPECT_EQ(topNode->transform().parent(), &block->transform());

    // A box: collider on the box itself, model, shadow and six nodes that ride with it.
    const auto boxes = e.FindObjectsOfType<PhysicsObject>();
    ASSERT_EQ(boxes.size(), 1u);
    Platform::GameObject& box = boxes[0]->gameObject();
    EXPECT_TRUE(Platform::Math::Approximately(box.transform().position(), {1, 1, 1}, 1e-6f));
    EXPECT_EQ(box.layer(), Layers::PhysicsObjectLayer);
    EXPECT_NE(box.GetComponent<Platform::BoxCollider>(), nullptr);
    EXPECT_NE(box.transform().Find("model"), nullptr);
    EXPECT_NE(box.transform().Find("shadow"), nullptr);
    std::vector<CenterPoint*> boxNodes;
    box.GetComponentsInChildren<CenterPoint>(boxNodes);
    // A box has a node on all six faces, whereas a fixed block gets none where a neighbour covers
    // it.
    EXPECT_EQ(boxNodes.size(), 6u);

    // Stairs: turned as written, colliders on children of the object with Stairs.
    const auto stairs = e.FindObjectsOfType<Stairs>();
    ASSERT_EQ(stairs.size(), 1u);
    const Platform::Transform& st = stairs[0]->transform();
    EXPECT_TRUE(Platform::Math::Approximately(st.up(), {0, 1, 0}, 1e-5f));
    // Up alone would leave four possible quarter turns; right settles which one was built.
    EXPECT_TRUE(Platform::Math::Approximately(st.right(), {-1, 0, 0}, 1e-5f));
    for (const char* step : {"Step High", "Step Low"}) {
        ASSERT_NE(st.Find(step), nullptr) << step;
        EXPECT_NE(st.Find(step)->gameObject().GetComponent<Platform::BoxCollider>(), nullptr);
    }

    const auto flips = e.FindObjectsOfType<GravityFlip>();
    ASSERT_EQ(flips.size(), 1u);
    EXPECT_NE(flips[0]->graphics, nullptr);
    // The tile lies on the face, not in the cell's centre: half a unit above a block at 0 0 2.
    EXPECT_TRUE(Platform::Math::Approximately(flips[0]->transform().position(), {0, 0.5f, 2}, 1e-6f));

    Goal* goal = e.FindObjectOfType<Goal>();
    ASSERT_NE(goal, nullptr);
    const auto* goalTrigger = goal->gameObject().GetComponent<Platform::BoxCollider>();
    ASSERT_NE(goalTrigger, nullptr);
    // The goal must be a trigger, while the block's collider above must not be one.
    EXPECT_TRUE(goalTrigger->isTrigger);

    Character* character = e.FindObjectOfType<Character>();
    ASSERT_NE(character, nullptr);
    EXPECT_NE(character->gameObject().GetComponent<Platform::Rigidbody>(), nullptr);
    for (const char* child : {"Model", "AfterFallParticles", "Eye.L", "Eye.R"}) {
        EXPECT_NE(character->transform().Find(child), nullptr) << child;
    }
    EXPECT_TRUE(Platform::Math::Approximately(character->transform().forward(), {0, 0, 1}, 1e-5f));
    EXPECT_NE(e.Find("Decoration Lantern"), nullptr);

    // Errors are read only after two frames, so those logged while the pieces start running count
    // as well as those from building.
    scene.Frames(2);
    EXPECT_TRUE(e.contentErrors().empty());
    std::vector<std::string> errors;
    for (const auto& line : e.log().Lines()) {
        if (line.level == Platform::LogLevel::Error) errors.push_back(line.text);
    }
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(LevelBuilder, ShippedLevelsAllLoad) {
    for (const char* name : {"01", "02", "03"}) {
        LevelScene scene(std::string(PLENARA_CONTENT_DIR) + "/levels/" + name + ".level");
        // Expectations rather than assertions, so one level that fails does not keep the others
        // from being tried.
        EXPECT_EQ(scene.error, "") << name;
        EXPECT_NE(scene.engine.FindObjectOfType<Character>(), nullptr) << name;
    }
}

}  // namespace
