// Walk nodes: which edge a direction points at, what may cross it, their
// trigger volume, scene data, and the linking of concave corners at scene start.

#include "game/GameComponents.h"
#include "game/Layers.h"
#include "game/boxes/PhysicsObject.h"
#include "game/walk/CenterPoint.h"
#include "game/walk/WalkTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

using namespace Platform;
using Plenara::CenterPoint;
using Plenara::CurveDirection;
using Plenara::CurveType;
using WalkTest::AddNode;

namespace {

// One frame of this length is enough to run the scene start, which is when the corner tests below
// expect nodes to be linked.
constexpr float STEP = 1.0f / 60.0f;

// Gives failure messages a readable direction. The switch has no default, so a compiler that
// checks enumerations can point out a new direction missing here; a value outside the enumeration
// falls through to the question mark.
const char* DirectionName(CurveDirection d) {
    switch (d) {
        case CurveDirection::none:
            return "none";
        case CurveDirection::forward:
            return "forward";
        case CurveDirection::right:
            return "right";
        case CurveDirection::back:
            return "back";
        case CurveDirection::left:
            return "left";
    }
    return "?";
}

// --- edge kinds and their names ------------------------------------------------

TEST(CurveTypeNames, EveryKindHasItsNumberAndNameBothWays) {
    // The numbers are pinned as well as the names because scene data may give an edge by number.
    // Renumbering the enumeration would silently change the edges of levels written that way.
    struct Case {
        CurveType curve;
        int value;
        const char* name;
    };
    const Case cases[] = {
        {CurveType::normal, 0, "normal"},
        {CurveType::convex, 1, "convex"},
        {CurveType::concave, 2, "concave"},
        {CurveType::none, 3, "none"},
        {CurveType::twistClockwise, 4, "twistClockwise"},
        {CurveType::twistCounterClockwise, 5, "twistCounterClockwise"},
        {CurveType::stairsUpwards, 6, "stairsUpwards"},
        {CurveType::stairsDownwards, 7, "stairsDownwards"},
        {CurveType::stairsFromLeftSide, 8, "stairsFromLeftSide"},
        {CurveType::stairsFromRightSide, 9, "stairsFromRightSide"},
        {CurveType::stairsFromCenterLeft, 10, "stairsFromCenterLeft"},
        {CurveType::stairsFromCenterRight, 11, "stairsFromCenterRight"},
        {CurveType::stairsFromCenter, 12, "stairsFromCenter"},
        {CurveType::stairsFromCenterBackwards, 13, "stairsFromCenterBackwards"},
        {CurveType::stairsFromCenterUpwards, 14, "stairsFromCenterUpwards"},
    };
    // The loop indexes both arrays with the same counter, so their lengths must agree before it
    // runs; ASSERT stops the test if they do not.
    ASSERT_EQ(std::size(cases), std::size(Plenara::ALL_CURVE_TYPES));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(static_cast<int>(c.curve), c.value) << c.name;
        // This also fixes the order of ALL_CURVE_TYPES: the kind at index i has the number i.
        EXPECT_EQ(Plenara::ALL_CURVE_TYPES[i], c.curve) << c.name;
        EXPECT_EQ(Plenara::CurveTypeName(c.curve), c.name);
        EXPECT_EQ(Plenara::CurveTypeFromName(c.name), c.curve) << c.name;
    }
}

TEST(CurveTypeNames, UnknownNamesAndNumbersGiveNothing) {
    EXPECT_EQ(Plenara::CurveTypeFromName("Convex"), std::nullopt);  // names are exact
    EXPECT_EQ(Plenara::CurveTypeFromName(""), std::nullopt);
    EXPECT_EQ(Plenara::CurveTypeFromName("convex "), std::nullopt);
    // The kinds run from 0 to 14, so 15 and -1 lie just outside either end. A name lookup has to
    // check both bounds before it uses the number.
    EXPECT_EQ(Plenara::CurveTypeName(static_cast<CurveType>(15)), "");
    EXPECT_EQ(Plenara::CurveTypeName(static_cast<CurveType>(-1)), "");
}

TEST(CurveDirectionValues, MatchTheSceneNumbering) {
    // Here 0 means none, whereas in CurveType 0 is normal and none is 3, so a zero does not mean
    // the same in the two enumerations.
    EXPECT_EQ(static_cast<int>(CurveDirection::none), 0);
    EXPECT_EQ(static_cast<int>(CurveDirection::forward), 1);
    EXPECT_EQ(static_cast<int>(CurveDirection::right), 2);
    EXPECT_EQ(static_cast<int>(CurveDirection::back), 3);
    EXPECT_EQ(static_cast<int>(CurveDirection::left), 4);
}

// --- closest edge -----------------------------------------------------------

struct DirectionCase {
    // In world space and of any length; the node's rotation decides which of its edges this points
    // at.
    Vector3 direction;
    CurveDirection expected;
};

// Runs a whole table against one node. EXPECT keeps going after a mismatch, and the message names
// the direction, so one run shows every row that is wrong.
void ExpectClosest(const CenterPoint& node, const std::vector<DirectionCase>& cases) {
    for (const DirectionCase& c : cases) {
        EXPECT_EQ(node.FindClosestDirection(c.direction), c.expected)
            << WalkTest::Show(c.direction) << " should pick " << DirectionName(c.expected);
    }
}

TEST(CenterPointClosestDirection, PicksTheStrictlyClosestAxisAndNoneOnATie) {
    Engine engine;
    // Placed away from the origin on purpose: the argument is a direction, so the node's position
    // must not enter into the answer.
    CenterPoint* node = AddNode(engine, "n", {3, 1, -2});
    // The next float above 1, the smallest lead one axis can have over another at 1. A comparison
    // with a tolerance would call it a tie and return none.
    const float hair = std::nextafter(1.0f, 2.0f);
    // The edge with the largest dot product wins. For {0.3, 0.9, 0.4} forward gets 0.4, right 0.3,
    // left -0.3 and back -0.4, so forward is picked although up is the largest component. For {0,
    // 1, 0} and for the zero vector all four products are 0, which is a tie and gives none.
    ExpectClosest(*node, {
                             {{0, 0, 1}, CurveDirection::forward},
                             {{1, 0, 0}, CurveDirection::right},
                             {{0, 0, -1}, CurveDirection::back},
                             {{-1, 0, 0}, CurveDirection::left},
                             // Length and the up component do not matter, only the largest dot product.
                             {{0, 0, 7}, CurveDirection::forward},
                             {{0.3f, 0.9f, 0.4f}, CurveDirection::forward},
                             {{-0.01f, -5.0f, 0.0f}, CurveDirection::left},
                             // Exactly halfway between two axes.
                             {{1, 0, 1}, CurveDirection::none},
                             {{0.5f, 0, -0.5f}, CurveDirection::none},
                             {{-1, 0, -1}, CurveDirection::none},
                             {{-1, 0, 1}, CurveDirection::none},
                             // A hair off the tie decides it.
                             {{1, 0, hair}, CurveDirection::forward},
                             {{hair, 0, 1}, CurveDirection::right},
                             {{-hair, 0, -1}, CurveDirection::left},
                             // Along the node's up or down, or nothing at all.
                             {{0, 1, 0}, CurveDirection::none},
                             {{0, -3, 0}, CurveDirection::none},
                             {{0, 0, 0}, CurveDirection::none},
                         });
}

TEST(CenterPointClosestDirection, FollowsTheNodeRotation) {
    Engine engine;
    // Turned a quarter about up: its forward looks along world right.
    CenterPoint* turned = AddNode(engine, "turned", {0, 0, 0}, Math::AngleAxis(90, Math::Up));
    // The same turn takes the node's right to world back. World forward is then opposite to the
    // node's right, which makes it the left edge.
    ExpectClosest(*turned, {
                               {Math::Forward, CurveDirection::left},
                               {Math::Right, CurveDirection::forward},
                               {Math::Back, CurveDirection::right},
                               {Math::Left, CurveDirection::back},
                               {Math::Up, CurveDirection::none},
                           });
    // On a wall facing world left: its up is world left and its right world up.
    CenterPoint* wall = AddNode(engine, "wall", {2, 0, 0}, Math::AngleAxis(90, Math::Forward));
    // The node's four edges lie in the plane of the wall. World left is the node's own up, at
    // right angles to all of them, so no edge leads and the answer is none.
    ExpectClosest(*wall, {
                             {Math::Up, CurveDirection::right},
                             {Math::Down, CurveDirection::left},
                             {Math::Forward, CurveDirection::forward},
                             {Math::Back, CurveDirection::back},
                             {Math::Left, CurveDirection::none},
                         });
}

TEST(CenterPointCurveType, ReadsTheFieldOfTheClosestEdge) {
    Engine engine;
    CenterPoint* node = AddNode(engine, "n", {0, 0, 0}, Math::AngleAxis(90, Math::Up));
    // Four different kinds, so that mixing up any two edges gives a wrong answer below.
    node->forward = CurveType::convex;
    node->right = CurveType::stairsUpwards;
    node->back = CurveType::twistClockwise;
    node->left = CurveType::concave;
    // World right is the node's forward after the quarter turn, so the forward field is the one
    // read.
    EXPECT_EQ(node->GetCurveType(Math::Right), CurveType::convex);
    EXPECT_EQ(node->GetCurveType(Math::Back), CurveType::stairsUpwards);
    EXPECT_EQ(node->GetCurveType(Math::Left), CurveType::twistClockwise);
    EXPECT_EQ(node->GetCurveType(Math::Forward), CurveType::concave);
    // No closest edge (exact halfway ties are checked on an unturned node,
    // where they stay exact in floating point).
    EXPECT_EQ(node->GetCurveType(Math::Up), CurveType::none);
    EXPECT_EQ(node->GetCurveType(Math::Down), CurveType::none);
}

// --- what may cross an edge ------------------------------------------------------

TEST(CenterPointCanPush, OnlyFlatAndStairEdgesLetABoxAcross) {
    Engine engine;
    CenterPoint* node = AddNode(engine, "n", {0, 0, 0}, Math::AngleAxis(-90, Math::Up));
    // The node's right edge faces world forward; the other edges are left
    // open, so only the edge looked at decides.
    struct Case {
        CurveType curve;
        bool pushable;
    };
    // The stair kinds do not all behave alike: numbers 6 to 13 let a box across, but 14,
    // stairsFromCenterUpwards, does not. A check for "6 or more" would therefore be wrong.
    const Case cases[] = {
        {CurveType::normal, true},
        {CurveType::convex, false},
        {CurveType::concave, false},
        {CurveType::none, false},
        {CurveType::twistClockwise, false},
        {CurveType::twistCounterClockwise, false},
        {CurveType::stairsUpwards, true},
        {CurveType::stairsDownwards, true},
        {CurveType::stairsFromLeftSide, true},
        {CurveType::stairsFromRightSide, true},
        {CurveType::stairsFromCenterLeft, true},
        {CurveType::stairsFromCenterRight, true},
        {CurveType::stairsFromCenter, true},
        {CurveType::stairsFromCenterBackwards, true},
        {CurveType::stairsFromCenterUpwards, false},
    };
    ASSERT_EQ(std::size(cases), std::size(Plenara::ALL_CURVE_TYPES));  // every kind has its row
    for (const Case& c : cases) {
        node->right = c.curve;
        EXPECT_EQ(node->CanPushPhysicsObjects(Math::Forward), c.pushable) << Plenara::CurveTypeName(c.curve);
        // With this turn the node's forward looks along world left, so world right is its back
        // edge. That edge is left at normal and must stay open to boxes whatever kind the right
        // edge has.
        EXPECT_TRUE(node->CanPushPhysicsObjects(Math::Right)) << "the forward edge stays normal";
    }
    // No closest edge: nothing is pushed even with all edges flat.
    node->right = CurveType::normal;
    EXPECT_FALSE(node->CanPushPhysicsObjects(Math::Up));
    EXPECT_FALSE(node->CanPushPhysicsObjects(Math::Down));
    CenterPoint* unturned = AddNode(engine, "unturned", {5, 0, 0});
    EXPECT_TRUE(unturned->CanPushPhysicsObjects(Math::Forward));
    // {1, 0, 1} lies halfway between forward and right. Both edges are flat, yet the tie picks
    // neither and the push is refused.
    EXPECT_FALSE(unturned->CanPushPhysicsObjects(Vector3{1, 0, 1}));
}

TEST(CenterPointEdgeDrop, IsShortOnlyWhenTheEdgeBehindIsAStraightStair) {
    Engine engine;
    CenterPoint* node = AddNode(engine, "n", {1, 2, 3});
    for (CurveType curve : Plenara::ALL_CURVE_TYPES) {
        // Only the back edge changes while the direction asked is forward: the distance depends on
        // the edge behind the movement.
        node->back = curve;
        // Only the two straight kinds shorten the drop to 0.1. Stairs met from a side or from the
        // centre keep the full 0.72, like flat edges.
        const bool straightStair = curve == CurveType::stairsUpwards || curve == CurveType::stairsDownwards;
        EXPECT_FLOAT_EQ(node->EdgeDropDistance(Math::Forward), straightStair ? 0.1f : 0.72f)
            << Plenara::CurveTypeName(curve);
    }
    // The edge ahead plays no part.
    node->back = CurveType::normal;
    node->forward = CurveType::stairsUpwards;
    EXPECT_FLOAT_EQ(node->EdgeDropDistance(Math::Forward), 0.72f);
    // Going back puts the forward edge behind, and that one is now a straight stair. The same node
    // thus gives 0.72 one way and 0.1 the other.
    EXPECT_FLOAT_EQ(node->EdgeDropDistance(Math::Back), 0.1f);
    // No edge behind is closest.
    node->left = CurveType::stairsDownwards;
    node->back = CurveType::stairsDownwards;
    // Behind {1, 0, 1} is {-1, 0, -1}, halfway between left and back. Both are straight stairs,
    // but a tie picks no edge, so the full distance is used.
    EXPECT_FLOAT_EQ(node->EdgeDropDistance(Vector3{1, 0, 1}), 0.72f);
}

// --- creation ----------------------------------------------------------------------

TEST(CenterPointCreation, AddsAHalfSizeTriggerOnTheNodeLayer) {
    Engine engine;
    CenterPoint* node = AddNode(engine, "n", {2, 0, 0});
    std::vector<BoxCollider*> colliders;
    node->gameObject().GetComponents(colliders);
    // Exactly one collider: ASSERT also guards the indexing of the first element below.
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_TRUE(colliders[0]->isTrigger);
    EXPECT_TRUE(WalkTest::Near(colliders[0]->size, Vector3(0.5f)));
    EXPECT_TRUE(WalkTest::Near(colliders[0]->center, Vector3(0.0f)));
    EXPECT_EQ(node->gameObject().layer(), Plenara::Layers::CenterPointLayer);
    // The layer is compared by its constant first and by name only after this call, because the
    // lookup by name relies on the game's names having been given.
    Plenara::Layers::NameGameLayers();  // what a scene file calls the layer
    EXPECT_EQ(node->gameObject().layer(), LayerMask::NameToLayer("CenterPoint"));
    EXPECT_FALSE(node->walkThrough);
    EXPECT_EQ(node->forward, CurveType::normal);

    // The physics world holds the half-size box, found on the node layer.
    const std::uint32_t nodes = Plenara::Layers::CenterPointMask;
    Physics& physics = engine.physics();
    // A box of size 0.5 centred on x = 2 reaches from 1.75 to 2.25, so a tiny sphere at 2.2 is
    // inside it. The query must ask for triggers explicitly, since the node's collider is one.
    EXPECT_EQ(physics.OverlapSphere({2.2f, 0, 0}, 0.01f, nodes, QueryTriggers::Collide),
              std::vector<BoxCollider*>{colliders[0]});
    // This sphere reaches from 2.30 to 2.40 and misses the box, which ends at 2.25. A collider of
    // full size would reach 2.5 and be found.
    EXPECT_TRUE(physics.OverlapSphere({2.35f, 0, 0}, 0.05f, nodes, QueryTriggers::Collide).empty());
    // Right at the centre of the box but with the characters' mask: the layer keeps the node out
    // of queries meant for characters.
    EXPECT_TRUE(physics.OverlapSphere({2, 0, 0}, 0.1f, Plenara::Layers::CharacterMask, QueryTriggers::Collide).empty());
}

TEST(CenterPointCreation, KeepsAColliderTheAuthorPlaced) {
    // A solid collider and a trigger are both tried, since a node that forced its collider to be a
    // trigger would pass with the second alone.
    for (bool trigger : {false, true}) {
        Engine engine;
        GameObject* object = engine.CreateObject("n");
        auto* own = object->AddComponent<BoxCollider>();
        own->size = {1, 2, 1};
        own->isTrigger = trigger;
        own->Refresh();
        // Added after the collider, so that the node finds one already present when it is created.
        object->AddComponent<CenterPoint>();
        std::vector<BoxCollider*> colliders;
        object->GetComponents(colliders);
        // Comparing the whole list checks two things at once: no second collider was added, and
        // the first was not replaced.
        ASSERT_EQ(colliders, std::vector<BoxCollider*>{own});
        EXPECT_TRUE(WalkTest::Near(own->size, {1, 2, 1}));
        EXPECT_EQ(own->isTrigger, trigger);
        // The layer is set even when the collider is left untouched, so the node can still be
        // found by queries on its layer.
        EXPECT_EQ(object->layer(), Plenara::Layers::CenterPointLayer);
    }
}

// --- scene data ----------------------------------------------------------------------

struct CenterPointSceneData : ::testing::Test {
    Engine engine;
    // The game's component types must be known to the engine before a scene can name
    // "CenterPoint".
    void SetUp() override { Plenara::RegisterGameComponents(engine); }
    // Parses and builds in one go and returns the text of the first step that fails, or an empty
    // string when both succeed. The root objects are dropped here because the tests look objects
    // up through the engine.
    std::string Build(const std::string& text) {
        nlohmann::json doc;
        if (const Fault fault = SceneFile::Parse(text, "level.json", doc)) return fault.Text();
        std::vector<GameObject*> roots;
        return SceneFile::Build(engine, doc, "level.json", nullptr, roots);
    }
};

TEST_F(CenterPointSceneData, EdgesAreGivenByNameOrNumber) {
    ASSERT_EQ(Build(R"({"objects": [{"name": "Top", "components": [{"type": "CenterPoint", "fields":
        {"forward": "concave", "right": 6, "left": "stairsFromCenterUpwards", "walkThrough": true}}]}]})"),
              "");
    auto* node = engine.Find("Top")->GetComponent<CenterPoint>();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->forward, CurveType::concave);
    // Given as the number 6 in the scene, which is stairsUpwards.
    EXPECT_EQ(node->right, CurveType::stairsUpwards);
    // Left out of the scene, so it keeps its default.
    EXPECT_EQ(node->back, CurveType::normal);
    EXPECT_EQ(node->left, CurveType::stairsFromCenterUpwards);
    EXPECT_TRUE(node->walkThrough);
    EXPECT_EQ(node->typeName(), "CenterPoint");
    EXPECT_EQ(node->gameObject().layer(), Plenara::Layers::CenterPointLayer);
}

TEST_F(CenterPointSceneData, AMisspelledEdgeNameIsAFaultNamingThePlace) {
    const std::string err =
        Build(R"({"objects": [{"components": [{"type": "CenterPoint", "fields": {"back": "concav"}}]}]})");
    // The whole text is compared: file, path down to the field, and the name as it was written are
    // what lead to the misspelled value.
    EXPECT_EQ(err, "level.json: /objects/0/components/0/fields/back: unknown enumeration name 'concav'");
    const std::string wrongType =
        Build(R"({"objects": [{"components": [{"type": "CenterPoint", "fields": {"back": 1.5}}]}]})");
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. The rest of the message is free to change. The value 1.5 is a number but not a whole
    // one, so it fits neither accepted form.
    EXPECT_EQ(wrongType.rfind("level.json: /objects/0/components/0/fields/back: expected an integer or a name", 0), 0u)
        << wrongType;
}

// --- concave corners -----------------------------------------------------------------

std::vector<std::string> ConnectionLines(Engine& engine) {
    // Collects the log lines that begin with "Connected", in order, which makes the log the record
    // of which edges were changed. Each one must also be at the normal level, so every test using
    // this checks that too.
    std::vector<std::string> lines;
    for (const LogLine& line : engine.log().Lines()) {
        if (line.text.rfind("Connected", 0) == 0) {
            EXPECT_EQ(line.level, LogLevel::Normal) << line.text;
            lines.push_back(line.text);
        }
    }
    return lines;
}

// A floor node and the wall node that rises at its forward edge, both under
// `parent`. The wall faces back towards the floor, so its own back edge is the
// one that meets the floor.
struct Corner {
    // Plain pointers to components held by the engine's objects, to be used only while that engine
    // lives.
    CenterPoint* floor = nullptr;
    CenterPoint* wall = nullptr;
};

// Without a wallParent both nodes go under the parent. With one, only the wall's place in the
// hierarchy differs; its position and rotation in the world are still taken from the parent, so
// the corner has the same shape.
Corner BuildCorner(Engine& engine, Transform& parent, Transform* wallParent = nullptr) {
    Corner corner;
    GameObject* floor = engine.CreateObject("Floor", &parent);
    corner.floor = floor->AddComponent<CenterPoint>();
    GameObject* wall = engine.CreateObject("Wall", wallParent ? wallParent : &parent);
    // Half a unit up and half a unit ahead of the floor's centre. The wall's back edge, half a
    // unit below its own centre, then has its midpoint at {0, 0, 0.5} in the parent's space, which
    // is also the midpoint of the floor's forward edge.
    wall->transform().SetPosition(parent.TransformPoint({0, 0.5f, 0.5f}));
    // The turn points the wall's forward along the parent's up and the wall's up along the
    // parent's back, so the wall faces the floor.
    wall->transform().SetRotation(parent.rotation() * Math::AngleAxis(-90, Math::Right));
    corner.wall = wall->AddComponent<CenterPoint>();
    return corner;
}

struct Placement {
    const char* name;
    Vector3 position;
    Vector3 euler;
};

TEST(CenterPointConcaveLinking, MarksTheWallEdgeAcrossTheCornerWhereverTheCornerSits) {
    // Linking must work in world space relative to the nodes, with no fixed idea of up. The askew
    // corner also has midpoints that need not come out exactly equal in floating point, so they
    // have to be matched by nearness.
    const Placement placements[] = {
        {"level origin", {0, 0, 0}, {0, 0, 0}},   {"turned about up", {4, 2, -1}, {0, 90, 0}},
        {"on a side", {-3, 5, 2}, {90, 0, 0}},    {"upside down", {1, -7, 3}, {180, 0, 0}},
        {"askew", {0.25f, 10, -6}, {30, 45, 60}},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        Engine engine;
        GameObject* level = engine.CreateObject("Level");
        level->transform().SetPosition(p.position);
        level->transform().SetRotation(Math::Euler(p.euler));
        Corner corner = BuildCorner(engine, level->transform());
        corner.floor->forward = CurveType::concave;
        // The other edges get kinds of their own, so that a change to any of them shows, while the
        // edge facing the floor starts as none.
        corner.wall->forward = CurveType::convex;
        corner.wall->back = CurveType::none;  // whatever it was, it becomes concave
        corner.wall->left = CurveType::stairsUpwards;
        // The edges must be set before this frame, because the first frame runs the scene start
        // that reads them.
        engine.Frame(STEP);

        EXPECT_EQ(corner.wall->back, CurveType::concave);
        EXPECT_EQ(corner.wall->forward, CurveType::convex);
        EXPECT_EQ(corner.wall->right, CurveType::normal);
        EXPECT_EQ(corner.wall->left, CurveType::stairsUpwards);
        EXPECT_EQ(corner.floor->forward, CurveType::concave);
        EXPECT_EQ(corner.floor->back, CurveType::normal);
        // One corner gives one line. The floor's edge was concave from the beginning, so nothing
        // is reported for that side.
        EXPECT_EQ(ConnectionLines(engine),
                  std::vector<std::string>{"Connected loose side to Concave on Wall direction back."});
        // Linking happens once, at scene start.
        engine.Frame(STEP);
        EXPECT_EQ(ConnectionLines(engine).size(), 1u);
    }
}

TEST(CenterPointConcaveLinking, LeavesNodesOnABoxAlone) {
    // The plain parent is the control: hierarchy and positions are the same in both runs, so only
    // the PhysicsObject can account for the wall being left alone.
    for (bool parentIsBox : {true, false}) {
        SCOPED_TRACE(parentIsBox ? "wall on a box" : "wall on a plain parent");
        Engine engine;
        GameObject* level = engine.CreateObject("Level");
        GameObject* holder = engine.CreateObject("Holder");
        holder->transform().SetPosition({0, 0.5f, 1});
        // The box component sits on the wall's parent and not on the wall, so the node has to look
        // above itself to learn that it is part of a box.
        if (parentIsBox) holder->AddComponent<Plenara::PhysicsObject>();
        Corner corner = BuildCorner(engine, level->transform(), &holder->transform());
        corner.floor->forward = CurveType::concave;
        engine.Frame(STEP);
        if (parentIsBox) {
            EXPECT_EQ(corner.wall->back, CurveType::normal);
            EXPECT_TRUE(ConnectionLines(engine).empty());
        } else {
            EXPECT_EQ(corner.wall->back, CurveType::concave);
            EXPECT_EQ(ConnectionLines(engine).size(), 1u);
        }
    }
}

TEST(CenterPointConcaveLinking, AnEdgeAlreadyConcaveIsNotReported) {
    Engine engine;
    GameObject* level = engine.CreateObject("Level");
    Corner corner = BuildCorner(engine, level->transform());
    corner.floor->forward = CurveType::concave;
    // Both sides of the corner are already marked, so there is nothing to change. The log reports
    // changes only, not every matching pair.
    corner.wall->back = CurveType::concave;
    engine.Frame(STEP);
    EXPECT_EQ(corner.wall->back, CurveType::concave);
    EXPECT_EQ(corner.floor->forward, CurveType::concave);
    EXPECT_TRUE(ConnectionLines(engine).empty());
}

TEST(CenterPointConcaveLinking, MarkingEitherSideLinksTheOther) {
    Engine engine;
    GameObject* level = engine.CreateObject("Level");
    Corner corner = BuildCorner(engine, level->transform());
    // Only the wall is marked this time, and the floor's forward edge must follow. Marking one
    // side of a corner is enough, whichever side it is.
    corner.wall->back = CurveType::concave;
    engine.Frame(STEP);
    EXPECT_EQ(corner.floor->forward, CurveType::concave);
    EXPECT_EQ(ConnectionLines(engine),
              std::vector<std::string>{"Connected loose side to Concave on Floor direction forward."});
}

TEST(CenterPointConcaveLinking, OnlyAConcaveEdgeProbesAndOnlyTheFacingEdgeChanges) {
    Engine engine;
    GameObject* level = engine.CreateObject("Level");
    Corner corner = BuildCorner(engine, level->transform());
    // Called directly, without a frame, so scene start plays no part.
    for (CurveType curve : Plenara::ALL_CURVE_TYPES) {
        // Every kind but concave is passed in turn, for the one position where a partner does
        // exist. The floor's own fields stay normal throughout, so the kind handed in is what
        // decides whether to probe.
        if (curve == CurveType::concave) continue;
        corner.floor->ConnectConcave(0.5f * Math::Forward, Math::Up, curve);
    }
    EXPECT_EQ(corner.wall->back, CurveType::normal);
    // The other edges of the floor look at empty space.
    corner.floor->ConnectConcave(0.5f * Math::Back, Math::Up, CurveType::concave);
    // Behind and to the right there is no wall, so even a concave edge changes nothing.
    corner.floor->ConnectConcave(0.5f * Math::Right, Math::Up, CurveType::concave);
    EXPECT_EQ(corner.wall->back, CurveType::normal);
    EXPECT_TRUE(ConnectionLines(engine).empty());
    // The control for the calls above: the same place and the same up, now with concave, does
    // link. The earlier calls therefore did nothing because of their kind or direction, and not
    // because the point was wrong.
    corner.floor->ConnectConcave(0.5f * Math::Forward, Math::Up, CurveType::concave);
    EXPECT_EQ(corner.wall->back, CurveType::concave);
    EXPECT_EQ(corner.wall->forward, CurveType::normal);
    EXPECT_EQ(corner.wall->right, CurveType::normal);
    EXPECT_EQ(corner.wall->left, CurveType::normal);
}

TEST(CenterPointConcaveLinking, AnEdgeMatchesAMidpointWithinTheSquaredDistance) {
    // This overload takes only a point in the world and marks the node's own edge whose midpoint
    // is near it. The line holds the exact text expected in the log, with the edge's name in it.
    struct Case {
        CurveDirection edge;
        Vector3 localAxis;
        const char* line;
    };
    const Case cases[] = {
        {CurveDirection::forward, Math::Forward, "Connected loose side to Concave on Node direction forward."},
        {CurveDirection::back, Math::Back, "Connected loose side to Concave on Node direction back."},
        {CurveDirection::right, Math::Right, "Connected loose side to Concave on Node direction right."},
        {CurveDirection::left, Math::Left, "Connected loose side to Concave on Node direction left."},
    };
    for (const Case& c : cases) {
        for (float offset : {0.0f, 0.3f, 0.33f}) {
            SCOPED_TRACE(std::string(DirectionName(c.edge)) + " offset " + std::to_string(offset));
            Engine engine;
            // Moved and turned, so that comparing the point with midpoints in local space would
            // fail.
            CenterPoint* node = AddNode(engine, "Node", {5, -1, 2}, Math::Euler(0, 90, 90));
            const Transform& t = node->transform();
            // Off the midpoint along the node's up: 0.3 is inside (0.09 < 0.1), 0.33 outside.
            node->ConnectConcave(t.TransformPoint(0.5f * c.localAxis) + offset * t.up());
            // 0.32 only separates the offsets tried, 0.3 and 0.33, and is not the limit itself.
            // The limit is 0.1 on the squared distance, or about 0.316, and 0.33 squared is
            // 0.1089.
            const bool inside = offset < 0.32f;
            for (CurveDirection edge :
                 {CurveDirection::forward, CurveDirection::back, CurveDirection::right, CurveDirection::left}) {
                // At most one edge can match: the midpoints of neighbouring edges are 0.5 apart in
                // squared distance, well over the limit, and the offset along up only adds to
                // that.
                const bool changed = inside && edge == c.edge;
                EXPECT_EQ(node->GetCurveType(edge), changed ? CurveType::concave : CurveType::normal)
                    << DirectionName(edge);
            }
            EXPECT_EQ(ConnectionLines(engine), inside ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        }
    }
}

TEST(CenterPointConcaveLinking, AProbeThatFindsNoNodeLinksNothing) {
    Engine engine;
    CenterPoint* lone = AddNode(engine, "Lone", {0, 0, 0});
    // All four edges are concave, so each has reason to probe.
    lone->forward = lone->back = lone->right = lone->left = CurveType::concave;
    // A collider without a node sits where a wall node would be.
    GameObject* block = engine.CreateObject("Block");
    block->transform().SetPosition({0, 0.5f, 0.5f});
    // It stands where BuildCorner would put the wall and has the size of a node's own collider,
    // but carries no CenterPoint. The probe must cope with a collider there that has no node to
    // link.
    block->AddComponent<BoxCollider>()->size = Vector3(0.5f);
    engine.Frame(STEP);
    EXPECT_TRUE(ConnectionLines(engine).empty());
    // A concave edge without a partner is accepted quietly and is not recorded as an error in the
    // level's content.
    EXPECT_TRUE(engine.contentErrors().empty());
}

}  // namespace
