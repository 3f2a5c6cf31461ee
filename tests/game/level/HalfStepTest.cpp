// Half steps: the level line that places them, what it refuses, the pieces
// the builder makes of them, and the creature walking every half-step stairs
// kind onto them with the game's own logic.

#include "game/Dimensions.h"
#include "game/art/Palette.h"
#include "game/art/PropMeshes.h"
#include "game/level/Game.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelGeometry.h"
#include "game/pieces/Piece.h"
#include "game/walk/CenterPoint.h"
#include "game/walk/Character.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "support/LevelFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;

namespace {

// A block to start on and two half steps level with its top, one and two
// blocks along +x: the creature, facing +x, reaches the second in two swipes.
const std::string RUNWAY = "layer 0\n#\nstep 2 1 0 +y\nstep 4 1 0 +y\nstart 0 0 0 +y +x\ngoal 0 0 0 -y\n";

TEST(HalfStepFile, FaultsNameTheLineAndTheFault) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {RUNWAY + "step 1 2\n", "t.level:7: expected 'step X Y Z UP' (X Y Z in halves)"},
        {RUNWAY + "step 6 1 0 up\n", "t.level:7: up 'up' is not an axis"},
        {RUNWAY + "step 4 1 0 +y\n", "t.level:7: step at 4 1 0 given twice (first on line 4)"},
        {RUNWAY + "stepedge 6 1 0 +x none\n", "t.level:7: no step at 6 1 0 (a 'step' line comes first)"},
        {RUNWAY + "stepedge 4 1 0 +y none\n", "t.level:7: a +y face has no edge towards +y"},
        {RUNWAY + "stepedge 4 1 0 +x none\nstepedge 4 1 0 +x drop\n",
         "t.level:8: stepedge 4 1 0 +x given twice (first on line 7)"},
        {RUNWAY + "stepedge 4 1 0 +x sideways\n", "t.level:7: unknown edge kind 'sideways'"},
        // A step fills its half-block cube: not inside a block, not inside another step.
        {RUNWAY + "step 1 1 0 +y\n", "t.level:7: the step at 1 1 0 reaches into the block at 0 0 0"},
        {RUNWAY + "step 4 0 0 -y\n", "t.level:4: the step at 4 1 0 reaches into the step at 4 0 0 (line 7)"},
        // The creature standing on a step stands in the open.
        {"layer 0\n#\nstart 0 0 0 +y +x\ngoal 0 0 0 +x\nstep 0 -2 0 +y\n",
         "t.level:5: the creature on the step at 0 -2 0 would stand inside the block at 0 0 0"},
        {RUNWAY + "step 4 -1 0 +y\n",
         "t.level:7: the creature on the step at 4 -1 0 would stand inside the step at 4 1 0"},
        // Boxes rest on whole cells; a half step would hold one between two.
        {"layer 0\n#\nlayer 1\nb\nstep 2 1 0 +y\nstart 0 0 0 -x +y\ngoal 0 0 0 -y\n",
         "t.level:5: a level with half steps holds no boxes"},
        {[] {
             std::string text = RUNWAY;
             for (int i = 0; i < 511; ++i) text += "step " + std::to_string(2 * i) + " 40 0 +y\n";
             return text;
         }(),
         "t.level:517: more than 512 half steps"},
        // A half-step kind must end on a node standing the creature's way up:
        // on nothing, the fault names the step that would carry it...
        {RUNWAY + "stepedge 4 1 0 +x stairsFromCenter\n",
         "t.level:7: stairsFromCenter from the step at 4 1 0 towards +x ends where no face is to land on (a half "
         "step there needs 'step 5 0 0 +y')"},
        // ...and a node facing another way, here the side of the block, is no landing either.
        {"layer 0\n##\nstart 0 0 0 +y +x\ngoal 0 0 0 -y\nedge 1 0 0 +y +x stairsFromCenter\n",
         "t.level:5: stairsFromCenter from 1 0 0 +y towards +x ends where no face is to land on"},
        {RUNWAY + "step 5 2 0 -y\nstepedge 4 1 0 +x stairsFromCenterUpwards\n",
         "t.level:8: stairsFromCenterUpwards from the step at 4 1 0 towards +x ends where no face is to land on"},
        // A face whose creature would stand inside a step has no node.
        {RUNWAY + "flip 0 0 0 +x\n",
         "t.level:7: no face at 0 0 0 +x: the creature would stand inside the step at 2 1 0"},
    };
    for (const Case& c : cases) {
        LevelDescription level;
        const std::string err = LevelFile::Parse(c.text, "t.level", level).Text();
        EXPECT_EQ(err.rfind(c.expected, 0), 0u) << "got: " << err << "\nwanted: " << c.expected << "\n" << c.text;
    }
    LevelDescription level;
    ASSERT_EQ(LevelFile::Parse(RUNWAY + "step 5 0 0 +y\nstepedge 4 1 0 +x stairsFromCenter\n", "t.level", level).Text(),
              "");
    ASSERT_EQ(level.steps.size(), 3u);
    EXPECT_EQ(level.steps[2].place, Cell(5, 0, 0));
    EXPECT_EQ(level.steps[2].line, 7);
    ASSERT_EQ(level.stepEdges.size(), 1u);
    EXPECT_EQ(level.stepEdges[0].kind, CurveType::stairsFromCenter);
}

// A level text built into a scene, as the game loads a level file.
struct Built {
    explicit Built(const std::string& text) {
        const std::filesystem::path path = folder / "t.level";
        std::ofstream(path) << text;
        scene = std::make_unique<LevelScene>(path.string());
        std::filesystem::remove(path);
        EXPECT_EQ(scene->error, "");
    }
    CenterPoint* Node(const std::string& place) const {
        Platform::GameObject* object = scene->engine.Find("Level/Step " + place + "/CenterPoint +y");
        return object ? object->GetComponent<CenterPoint>() : nullptr;
    }
    TestSupport::TempFolder folder;
    std::unique_ptr<LevelScene> scene;
};

TEST(HalfStepBuilder, AStepIsASolidHalfBlockWithItsNodeOnTopAndItsEdges) {
    Built level(RUNWAY + "step 5 2 0 +y\nstepedge 4 1 0 +x stairsFromCenterUpwards\n");
    Platform::Engine& e = level.scene->engine;
    level.scene->Frames(1);
    Platform::GameObject* piece = e.Find("Level/Step 4 1 0");
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(piece->GetComponent<Piece>(), nullptr);
    EXPECT_NE(piece->GetComponent<Platform::MeshRenderer>(), nullptr);  // drawn as the blocks are
    EXPECT_TRUE(Platform::Math::Approximately(piece->transform().position(), {2.0f, 0.25f, 0.0f}, 1e-6f));
    CenterPoint* node = level.Node("4 1 0");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->transform().position(), Vector3(2.0f, 0.5f, 0.0f));
    EXPECT_EQ(node->gameObject().layer(), Layers::CenterPointLayer);
    // Flat back onto the first step (derived), the author's stairs ahead, no way to the sides.
    EXPECT_EQ(node->GetCurveType(Vector3{-1, 0, 0}), CurveType::normal);
    EXPECT_EQ(node->GetCurveType(Vector3{1, 0, 0}), CurveType::stairsFromCenterUpwards);
    EXPECT_EQ(node->GetCurveType(Vector3{0, 0, 1}), CurveType::none);
    // The block's top walks flat onto the step level with it.
    Platform::GameObject* top = e.Find("Level/Block 0 0 0/CenterPoint +y");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetComponent<CenterPoint>()->GetCurveType(Vector3{1, 0, 0}), CurveType::normal);
    // The block's +x side is crowded by the step, so no edge leads round onto it.
    EXPECT_EQ(e.Find("Level/Block 0 0 0/CenterPoint +x"), nullptr);
    const CenterPoint* near = e.Find("Level/Block 0 0 0/CenterPoint -z")->GetComponent<CenterPoint>();
    EXPECT_EQ(near->GetCurveType(Vector3{1, 0, 0}), CurveType::none);
    EXPECT_EQ(near->GetCurveType(Vector3{-1, 0, 0}), CurveType::convex);
    // Solid where it is drawn: a ray down onto it stops on its top, one beside it passes.
    Platform::Physics& physics = e.physics();
    Platform::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({2.0f, 2.0f, 0.0f}, {0, -1, 0}, hit, 5.0f, Platform::LayerMask::AllLayers,
                                Platform::QueryTriggers::Ignore));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f);
    EXPECT_FALSE(physics.Raycast({2.0f, 2.0f, 0.3f}, {0, -1, 0}, 5.0f, Platform::LayerMask::AllLayers,
                                 Platform::QueryTriggers::Ignore));
}

// A straight flight goes back the way it came unless its author says
// otherwise; the turning and backwards treads have no reverse and stay one-way.
TEST(HalfStepBuilder, AStraightFlightLeadsBackOntoTheNodeItCameFrom) {
    struct Case {
        const char* what;
        std::string text;
        const char* node;
        Vector3 direction;
        CurveType expected;
    };
    const std::string lowStep = RUNWAY + "step 5 0 0 +y\nstepedge 4 1 0 +x stairsFromCenter\n";
    const std::string ends = "start 0 0 0 +y +x\ngoal 0 0 0 -y\n";
    const Case cases[] = {
        {"a flight down climbs back", lowStep, "Step 5 0 0", {-1, 0, 0}, CurveType::stairsFromCenterUpwards},
        {"only towards where it came from", lowStep, "Step 5 0 0", {0, 0, 1}, CurveType::none},
        {"a flight up from a block steps back down",
         "layer 0\n#\nstep 1 2 0 +y\nedge 0 0 0 +y +x stairsFromCenterUpwards\n" + ends,
         "Step 1 2 0",
         {-1, 0, 0},
         CurveType::stairsFromCenter},
        {"a flight down onto a block climbs back from its top",
         "layer 0\n#.#\nstep 3 2 0 +y\nstepedge 3 2 0 +x stairsFromCenter\n" + ends,
         "Block 2 0 0",
         {-1, 0, 0},
         CurveType::stairsFromCenterUpwards},
        {"the author's edge wins", lowStep + "stepedge 5 0 0 -x none\n", "Step 5 0 0", {-1, 0, 0}, CurveType::none},
        {"a turning tread stays one-way",
         RUNWAY + "step 4 0 -1 +y\nstepedge 4 1 0 +x stairsFromCenterLeft\n",
         "Step 4 0 -1",
         {0, 0, 1},
         CurveType::none},
        {"a switchback stays one-way",
         RUNWAY + "step 3 0 0 +y\nstepedge 4 1 0 +x stairsFromCenterBackwards\n",
         "Step 3 0 0",
         {1, 0, 0},
         CurveType::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Built level(c.text);
        Platform::GameObject* node = level.scene->engine.Find(std::string("Level/") + c.node + "/CenterPoint +y");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetComponent<CenterPoint>()->GetCurveType(c.direction), c.expected);
    }
    // And the creature takes it: down the flight, then back up and off it.
    Built level(lowStep);
    Game* game = Game::Instance(level.scene->engine);
    ASSERT_NE(game, nullptr);
    ASSERT_GE(level.scene->Enter(), 0);
    const std::pair<Swipe, Vector3> walk[] = {{Swipe::topLeft, {1.0f, 0.5f, 0.0f}},
                                              {Swipe::topLeft, {2.0f, 0.5f, 0.0f}},
                                              {Swipe::topLeft, {2.5f, 0.0f, 0.0f}},
                                              {Swipe::bottomRight, {2.0f, 0.5f, 0.0f}},
                                              {Swipe::bottomRight, {1.0f, 0.5f, 0.0f}}};
    for (const auto& [swipe, expected] : walk) {
        game->InputMove(swipe);
        ASSERT_GE(game->Settle(), 0);
        EXPECT_TRUE(Platform::Math::Approximately(game->character()->transform().position(), expected, 1e-4f))
            << "expected " << expected.x << " " << expected.y << " " << expected.z;
    }
}

// A tread with another half a block lower beside it is drawn reaching down
// to meet it, so a flight reads as one stair; only drawn: what is solid, and
// so what the creature and its rays meet, stays the tread alone.
TEST(HalfStepArt, ATreadReachesDownToTheTreadBelowOnlyInTheArt) {
    // Down from the block: (1, 0.5), (1.5, 0), (2, -0.5).
    const std::string flight =
        "layer 0\n#\nstep 2 1 0 +y\nstep 3 0 0 +y\nstep 4 -1 0 +y\n"
        "stepedge 2 1 0 +x stairsFromCenter\nstepedge 3 0 0 +x stairsFromCenter\n"
        "start 0 0 0 +y +x\ngoal 0 0 0 -y\n";
    struct Case {
        const char* what;
        std::string text;
        const char* step;
        bool riser;
    };
    const Case cases[] = {
        {"the top tread of a flight", flight, "2 1 0", true},
        {"a middle tread", flight, "3 0 0", true},
        {"the lowest tread: nothing lower beside it", flight, "4 -1 0", false},
        {"a tread alone", RUNWAY, "4 1 0", false},
        {"a tread whose riser would reach into the block it rests on",
         "layer 0\n#.#\nstep 3 2 0 +y\nstepedge 3 2 0 +x stairsFromCenter\nstart 0 0 0 +y +x\ngoal 0 0 0 -y\n", "3 2 0",
         false},
        {"a tread whose riser would reach into a creature standing below", flight + "step 2 -2 0 +y\n", "2 1 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Built level(c.text);
        Platform::GameObject* piece = level.scene->engine.Find(std::string("Level/Step ") + c.step);
        ASSERT_NE(piece, nullptr);
        const auto* renderer = piece->GetComponent<Platform::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->mesh(), PropMeshes::HalfStep(c.riser ? glm::ivec3(0, -1, 0) : glm::ivec3(0)));
    }
    Built level(flight);
    Platform::Engine& e = level.scene->engine;
    level.scene->Frames(1);
    const Platform::GameObject* piece = e.Find("Level/Step 2 1 0");
    std::vector<Platform::BoxCollider*> colliders;
    piece->GetComponentsInChildren<Platform::BoxCollider>(colliders, true);
    std::vector<Platform::BoxCollider*> solid;
    for (Platform::BoxCollider* collider : colliders) {
        if (!collider->isTrigger) solid.push_back(collider);  // the node's own trigger aside
    }
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0]->size, Vector3(Dimensions::HALF_STEP_SIZE));
    EXPECT_EQ(solid[0]->center, Vector3(0.0f));
    // A ray along the riser, under the top tread and level with the middle one, meets nothing.
    EXPECT_FALSE(e.physics().Raycast({1.0f, -0.25f, -3.0f}, {0, 0, 1}, 6.0f, Platform::LayerMask::AllLayers,
                                     Platform::QueryTriggers::Ignore));
    // The creature takes the flight down and back up over it.
    Game* game = Game::Instance(e);
    ASSERT_NE(game, nullptr);
    ASSERT_GE(level.scene->Enter(), 0);
    for (Swipe swipe : {Swipe::topLeft, Swipe::topLeft, Swipe::topLeft, Swipe::bottomRight, Swipe::bottomRight}) {
        game->InputMove(swipe);
        ASSERT_GE(game->Settle(), 0);
    }
    EXPECT_TRUE(Platform::Math::Approximately(game->character()->transform().position(), {1.0f, 0.5f, 0.0f}, 1e-4f));
    EXPECT_EQ(game->stepsCount(), 5);
}

// The marks drawn over turning edges.
std::vector<Platform::GameObject*> TurnMarks(const Platform::Engine& e) {
    std::vector<Platform::GameObject*> marks;
    for (Platform::MeshRenderer* renderer : e.FindObjectsOfType<Platform::MeshRenderer>(true)) {
        if (renderer->gameObject().name == "Turn Mark") marks.push_back(&renderer->gameObject());
    }
    return marks;
}

// The level's only turn mark, made sure it lies on the step's node there; null
// (with a failure) otherwise.
const Platform::MeshRenderer* TheTurnMarkOn(Built& level, const char* step) {
    level.scene->Frames(1);
    const std::vector<Platform::GameObject*> marks = TurnMarks(level.scene->engine);
    const CenterPoint* node = level.Node(step);
    if (marks.size() != 1 || !node || &marks[0]->transform().parent()->gameObject() != &node->gameObject()) {
        ADD_FAILURE() << marks.size() << " turn marks, none alone on the step at " << step;
        return nullptr;
    }
    return marks[0]->GetComponent<Platform::MeshRenderer>();
}

// A turning tread sends the creature to a side, not where the swipe points:
// each turning edge carries one mark, on that tread, bending the way the
// creature goes; the straight edges carry none.
TEST(HalfStepArt, EachTurningEdgeCarriesAMarkBendingTheWayItSends) {
    struct Case {
        const char* kind;
        std::string steps;
    };
    const Case cases[] = {
        {"stairsFromCenterLeft", "step 4 0 -1 +y\n"},
        {"stairsFromCenterRight", "step 4 0 1 +y\n"},
        {"stairsFromLeftSide", "step 5 0 0 +y\nstep 5 -1 -1 +y\n"},
        {"stairsFromRightSide", "step 5 0 0 +y\nstep 5 -1 1 +y\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Built level(RUNWAY + c.steps + "stepedge 4 1 0 +x " + c.kind + "\n");
        const Platform::MeshRenderer* renderer = TheTurnMarkOn(level, "4 1 0");
        ASSERT_NE(renderer, nullptr);
        const std::vector<Platform::GameObject*> marks = {&renderer->gameObject()};
        const CenterPoint* node = level.Node("4 1 0");
        // Where the mark's strokes lie, from the node, against where the tread sends the creature.
        Vector3 middle(0.0f);
        for (const Vector3& p : renderer->mesh()->positions) middle += marks[0]->transform().TransformPoint(p);
        middle /= static_cast<float>(renderer->mesh()->positions.size());
        const Vector3 at = node->transform().position();
        const auto end = LevelGeometry::PathEnd(at, {0, 1, 0}, {1, 0, 0}, *CurveTypeFromName(c.kind));
        ASSERT_TRUE(end.has_value());
        const Vector3 sideways{0.0f, 0.0f, end->z - at.z};
        EXPECT_GT(glm::dot(middle - at, glm::normalize(sideways)), 0.02f);
        // Its head: on the tread it lands on for the quarter turns (beside a
        // creature standing on this one), on this tread for the corner pair.
        float reach = 0.0f;
        float lowest = at.y;
        for (const Vector3& p : renderer->mesh()->positions) {
            const Vector3 w = marks[0]->transform().TransformPoint(p);
            reach = std::max(reach, std::abs(w.z - at.z));
            lowest = std::min(lowest, w.y);
        }
        const bool quarter = std::string(c.kind).rfind("stairsFromCenter", 0) == 0;
        const float half = 0.5f * Dimensions::HALF_STEP_SIZE;
        if (quarter) {
            EXPECT_GT(reach, half);
            EXPECT_LT(reach, std::abs(end->z - at.z) + half);
            EXPECT_NEAR(lowest, end->y, 0.02f);
        } else {
            EXPECT_LT(reach, half);
            EXPECT_NEAR(lowest, at.y, 0.02f);
        }
    }
    Built straight(RUNWAY + "step 5 0 0 +y\nstepedge 4 1 0 +x stairsFromCenter\n");
    EXPECT_TRUE(TurnMarks(straight.scene->engine).empty());
}

// The triangles of a mark lying on the face at `height`, flat on the ground plane.
using Flat = std::array<glm::vec2, 3>;
std::vector<Flat> TrianglesOnTheFace(const Platform::GameObject& mark, float height) {
    const Platform::Mesh& mesh = *mark.GetComponent<Platform::MeshRenderer>()->mesh();
    std::vector<Flat> flats;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Flat flat;
        bool onTheFace = true;
        for (std::size_t k = 0; k < 3; ++k) {
            const Vector3 w = mark.transform().TransformPoint(mesh.positions[mesh.indices[i + k]]);
            onTheFace = onTheFace && std::abs(w.y - height) < 0.02f;
            flat[k] = {w.x, w.z};
        }
        if (onTheFace) flats.push_back(flat);
    }
    return flats;
}

// Whether two triangles share more than a hair: no side of either separates them.
bool Overlap(const Flat& a, const Flat& b) {
    for (const Flat* t : {&a, &b}) {
        for (std::size_t k = 0; k < 3; ++k) {
            const glm::vec2 side = (*t)[(k + 1) % 3] - (*t)[k];
            const glm::vec2 normal{-side.y, side.x};
            float aLow = 1e9f, aHigh = -1e9f, bLow = 1e9f, bHigh = -1e9f;
            for (const glm::vec2& p : a)
                aLow = std::min(aLow, glm::dot(p, normal)), aHigh = std::max(aHigh, glm::dot(p, normal));
            for (const glm::vec2& p : b)
                bLow = std::min(bLow, glm::dot(p, normal)), bHigh = std::max(bHigh, glm::dot(p, normal));
            const float hair = 1e-3f * glm::length(normal);
            if (aHigh < bLow + hair || bHigh < aLow + hair) return false;
        }
    }
    return true;
}

// A tread with two turning edges carries two arrows that stay apart on its
// face (read as an X or a fork where they cross), each still bending the way
// its own edge sends the creature.
TEST(HalfStepArt, TwoTurningEdgesOnATreadCarryArrowsThatNeverCross) {
    struct Case {
        const char* what;
        std::string edges;
    };
    const Case cases[] = {
        {"both turning into the corner their edges share",
         "step 4 0 -1 +y\nstep 5 0 0 +y\nstepedge 4 1 0 +x stairsFromCenterLeft\n"
         "stepedge 4 1 0 -z stairsFromCenterRight\n"},
        {"one turning towards the other's edge, that one away",
         "step 4 0 -1 +y\nstep 5 0 0 +y\nstepedge 4 1 0 +x stairsFromCenterLeft\n"
         "stepedge 4 1 0 +z stairsFromCenterLeft\n"},
        {"both turning away from each other",
         "step 4 0 1 +y\nstep 3 0 0 +y\nstepedge 4 1 0 +x stairsFromCenterRight\n"
         "stepedge 4 1 0 -z stairsFromCenterLeft\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Built level(RUNWAY + c.edges);
        level.scene->Frames(1);
        const std::vector<Platform::GameObject*> marks = TurnMarks(level.scene->engine);
        ASSERT_EQ(marks.size(), 2u);
        const float height = level.Node("4 1 0")->transform().position().y;
        const std::vector<Flat> first = TrianglesOnTheFace(*marks[0], height);
        const std::vector<Flat> second = TrianglesOnTheFace(*marks[1], height);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(second.empty());
        int crossings = 0;
        for (const Flat& a : first) {
            for (const Flat& b : second) crossings += Overlap(a, b) ? 1 : 0;
        }
        EXPECT_EQ(crossings, 0);
    }
}

// The switchback sends the creature back the way it came, half a block down:
// its mark runs up towards the edge swiped over and turns back, its head
// behind the node, on the tread.
TEST(HalfStepArt, TheSwitchbackCarriesAMarkThatTurnsBack) {
    Built level(RUNWAY + "step 3 0 0 +y\nstepedge 4 1 0 +x stairsFromCenterBackwards\n");
    const Platform::MeshRenderer* renderer = TheTurnMarkOn(level, "4 1 0");
    ASSERT_NE(renderer, nullptr);
    const std::vector<Platform::GameObject*> marks = {&renderer->gameObject()};
    const CenterPoint* node = level.Node("4 1 0");
    const Vector3 at = node->transform().position();
    float ahead = -1.0f, behind = 1.0f;
    for (const Vector3& p : renderer->mesh()->positions) {
        const Vector3 w = marks[0]->transform().TransformPoint(p);
        ahead = std::max(ahead, w.x - at.x);
        behind = std::min(behind, w.x - at.x);
        EXPECT_LT(std::abs(w.z - at.z), 0.5f * Dimensions::HALF_STEP_SIZE);
        EXPECT_NEAR(w.y, at.y, 0.02f);
    }
    EXPECT_GT(ahead, 0.1f);
    EXPECT_LT(ahead, 0.5f * Dimensions::HALF_STEP_SIZE);
    EXPECT_LT(behind, -0.15f);
    // The head: the yellow's last triangle, its tip the yellow's furthest back
    // (the darker outline under it reaches a little further).
    const Platform::Mesh& mesh = *renderer->mesh();
    float yellowBehind = 1.0f;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        if (mesh.colors[i] != Palette::TURN_MARK) continue;
        yellowBehind = std::min(yellowBehind, marks[0]->transform().TransformPoint(mesh.positions[i]).x - at.x);
    }
    const Vector3 tip = marks[0]->transform().TransformPoint(mesh.positions[mesh.positions.size() - 2]);
    EXPECT_EQ(mesh.colors.back(), Palette::TURN_MARK);
    EXPECT_NEAR(tip.x - at.x, yellowBehind, 1e-4f);
    EXPECT_LT(behind, yellowBehind);
}

// Each half-step kind, taken by the real creature from the second runway
// step, ends on the step that carries its node, still standing upright.
TEST(HalfStepWalk, EveryKindEndsOnItsStepsNode) {
    struct Case {
        const char* kind;
        const char* direction;
        Swipe swipe;
        std::string steps;  // the landing step, and the tread a two-part flight passes over
        Vector3 end;
        const char* landing;
    };
    const Case cases[] = {
        {"stairsFromCenter", "+x", Swipe::topLeft, "step 5 0 0 +y\n", {2.5f, 0.0f, 0.0f}, "5 0 0"},
        {"stairsFromCenterUpwards", "+x", Swipe::topLeft, "step 5 2 0 +y\n", {2.5f, 1.0f, 0.0f}, "5 2 0"},
        {"stairsFromCenterBackwards", "+x", Swipe::topLeft, "step 3 0 0 +y\n", {1.5f, 0.0f, 0.0f}, "3 0 0"},
        {"stairsFromCenterLeft", "+x", Swipe::topLeft, "step 4 0 -1 +y\n", {2.0f, 0.0f, -0.5f}, "4 0 -1"},
        {"stairsFromCenterRight", "+x", Swipe::topLeft, "step 4 0 1 +y\n", {2.0f, 0.0f, 0.5f}, "4 0 1"},
        {"stairsFromLeftSide",
         "+x",
         Swipe::topLeft,
         "step 5 0 0 +y\nstep 5 -1 -1 +y\n",
         {2.5f, -0.5f, -0.5f},
         "5 -1 -1"},
        {"stairsFromRightSide", "+x", Swipe::topLeft, "step 5 0 0 +y\nstep 5 -1 1 +y\n", {2.5f, -0.5f, 0.5f}, "5 -1 1"},
        // Swiped the other way along the runway's side: the kind turns with the walker.
        {"stairsFromCenter", "+z", Swipe::bottomLeft, "step 4 0 1 +y\n", {2.0f, 0.0f, 0.5f}, "4 0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " towards " + c.direction);
        Built level(RUNWAY + c.steps + "stepedge 4 1 0 " + c.direction + " " + c.kind + "\n");
        LevelScene& scene = *level.scene;
        Game* game = Game::Instance(scene.engine);
        ASSERT_NE(game, nullptr);
        ASSERT_GE(scene.Enter(), 0);
        for (Swipe swipe : {Swipe::topLeft, Swipe::topLeft, c.swipe}) {
            game->InputMove(swipe);
            ASSERT_GE(game->Settle(), 0);
        }
        const Character& creature = *game->character();
        EXPECT_TRUE(Platform::Math::Approximately(creature.transform().position(), c.end, 1e-4f));
        EXPECT_TRUE(Platform::Math::Approximately(creature.transform().up(), {0, 1, 0}, 1e-5f));
        EXPECT_EQ(creature.GetCenterPoint(creature.transform().position()), level.Node(c.landing));
        EXPECT_EQ(game->stepsCount(), 3);
    }
}

// Steps stand any way up: on a wall the same flight runs along the wall,
// each tread half a block further into it.
TEST(HalfStepWalk, AStepOnAWallCarriesTheCreatureStandingSideways) {
    Built level(
        "layer 0\n#\nstart 0 0 0 +x +y\ngoal 0 0 0 -y\nstep 1 2 0 +x\nstep 0 3 0 +x\n"
        "stepedge 1 2 0 +y stairsFromCenter\n");
    LevelScene& scene = *level.scene;
    Game* game = Game::Instance(scene.engine);
    ASSERT_NE(game, nullptr);
    ASSERT_GE(scene.Enter(), 0);
    for (int i = 0; i < 2; ++i) {
        game->InputMove(Swipe::topLeft);
        ASSERT_GE(game->Settle(), 0);
    }
    const Character& creature = *game->character();
    EXPECT_TRUE(Platform::Math::Approximately(creature.transform().position(), {0.0f, 1.5f, 0.0f}, 1e-4f));
    EXPECT_TRUE(Platform::Math::Approximately(creature.transform().up(), {1, 0, 0}, 1e-5f));
    Platform::GameObject* landing = scene.engine.Find("Level/Step 0 3 0/CenterPoint +x");
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(creature.GetCenterPoint(creature.transform().position()), landing->GetComponent<CenterPoint>());
}

struct Walk {
    explicit Walk(const std::string& file) : scene(FixtureLevel(file)) {
        EXPECT_EQ(scene.error, "");
        EXPECT_GE(scene.Enter(), 0);
        game = Game::Instance(scene.engine);
    }
    // Where the creature stands after the swipe, and whether on a node.
    Vector3 Step(Swipe swipe) {
        game->InputMove(swipe);
        EXPECT_GE(game->Settle(), 0);
        const Character& creature = *game->character();
        EXPECT_NE(creature.GetCenterPoint(creature.transform().position()), nullptr);
        EXPECT_TRUE(Platform::Math::Approximately(creature.transform().up(), {0, 1, 0}, 1e-5f));
        return creature.transform().position();
    }
    LevelScene scene;
    Game* game = nullptr;
};

bool Near(const Vector3& a, const Vector3& b) { return Platform::Math::Approximately(a, b, 1e-4f); }

TEST(HalfStepWalk, AFlightGoesDownAndBackUpHalfABlockAStep) {
    Walk walk("half-flight.level");
    ASSERT_NE(walk.game, nullptr);
    // The creature faces +x: bottomLeft walks +z, topRight -z.
    const Vector3 down[] = {{0, 0.5f, 1.0f}, {0, 0.0f, 1.5f}, {0, -0.5f, 2.0f}};
    for (const Vector3& expected : down) EXPECT_TRUE(Near(walk.Step(Swipe::bottomLeft), expected));
    const Vector3 up[] = {{0, 0.0f, 1.5f}, {0, 0.5f, 1.0f}, {0, 0.5f, 0.0f}};
    for (const Vector3& expected : up) EXPECT_TRUE(Near(walk.Step(Swipe::topRight), expected));
    // A flight taken back by undo returns tread by tread.
    walk.game->OneStepBack();
    walk.scene.Frames(2);
    EXPECT_TRUE(Near(walk.game->character()->transform().position(), {0, 0.5f, 1.0f}));
}

TEST(HalfStepWalk, ASpiralTurnsAQuarterAtEachTreadAndPassesTheLevel) {
    Walk walk("half-spiral.level");
    ASSERT_NE(walk.game, nullptr);
    EXPECT_TRUE(Near(walk.Step(Swipe::topLeft), {1.0f, 0.5f, 0.0f}));
    // Over the corner tread and down, now walking -z: the swipe that led +x leads on no more.
    EXPECT_TRUE(Near(walk.Step(Swipe::topLeft), {1.5f, -0.5f, -0.5f}));
    EXPECT_TRUE(Near(walk.Step(Swipe::topRight), {1.0f, -1.0f, -0.5f}));
    walk.game->InputMove(Swipe::bottomRight);
    ASSERT_GE(walk.game->Settle(), 0);
    EXPECT_TRUE(Near(walk.game->character()->transform().position(), {1.0f, -1.5f, 0.0f}));
    EXPECT_EQ(walk.game->state(), GameState::LevelCompleted);
}

}  // namespace
