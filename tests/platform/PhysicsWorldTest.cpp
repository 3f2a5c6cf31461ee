// The query world as a whole: which collider a ray or an overlap reports among
// many, under masks, triggers, moves and removals, and agreement with a plain
// loop over the exact shape tests.

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

#include "PhysicsTestSupport.h"
#include "support/BruteForcePhysicsWorld.h"
#include "support/PhysicsQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
namespace {

using namespace PhysicsTest;
using Handle = PhysicsWorld::Handle;

// About 0.7071. It serves twice for the cube turned by 45 degrees: as each part of its slanted
// unit normal and as the distance from its centre to a vertical edge.
const float ROOT_HALF = std::sqrt(0.5f);
const Vector3 X{1.0f, 0.0f, 0.0f};
const Vector3 Y{0.0f, 1.0f, 0.0f};
const Vector3 Z{0.0f, 0.0f, 1.0f};

template <typename T>
bool Contains(const std::vector<T>& values, const T& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Accepts a normal within 1e-5 of a listed one, since a ray through an edge or corner can fairly
// report more than one face. An empty list matches nothing, so the loops skip expected misses
// before calling this.
bool MatchesOneOf(const Vector3& normal, const std::vector<Vector3>& allowed) {
    for (const Vector3& n : allowed) {
        if (glm::length(normal - n) < 1e-5f) return true;
    }
    return false;
}

// --- nearest hit -----------------------------------------------------------

struct NearestCase {
    std::string name;
    RayQuery ray;
    int owner;
    // Measured in world units from the ray's origin, not in multiples of the direction's length.
    // Ignored when the owner is NO_HIT.
    float distance;
    std::vector<Vector3> normals;  // any of these is right
};

// The owner number ties each expected result to a shape. Along x the near faces seen from the
// origin stand at 7.5 for owner 0, 2.5 for owner 1 and 4.5 for owner 2, while owners 3 and 4 lie
// above and below that line.
TEST(PhysicsWorldRay, NearestOfSeveralCollidersGivesPointNormalDistanceAndOwner) {
    PhysicsWorld world;
    // Registered out of distance order, so the first registered is not the nearest.
    AddBox(world, UnitCube({8, 0, 0}), 0);
    AddBox(world, UnitCube({3, 0, 0}), 1);
    AddBox(world, UnitCube({5, 0, 0}), 2);
    AddBox(world, UnitCube({0, 4, 0}, Math::AngleAxis(45.0f, Math::Up)), 3);
    AddBox(world, OrientedBox{{0, -3, 0}, Math::Identity(), {2.0f, 0.25f, 2.0f}}, 4);

    // Normal of the turned cube's face between +x and +z. In the turnedBlockFace case the ray runs
    // at z = 0.2, where that face lies at x = 0.7071 - 0.2 = 0.5071, so from x = 3 the distance is
    // about 2.4929.
    const Vector3 turnedFace{ROOT_HALF, 0.0f, ROOT_HALF};
    // The NaN and infinite directions start from the same point as downOntoSlab, which does hit,
    // so their miss has to come from the direction being refused and not from the ray pointing at
    // empty space.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The two length cases bracket the limit: the first face is 2.5 away, so a maximum of exactly
    // 2.5 still hits and 2.4 misses. A direction of length 7 must give the same 2.5 as a unit one.
    const std::vector<NearestCase> cases = {
        {"closestAlongPlusX", {{0, 0.2f, -0.1f}, X}, 1, 2.5f, {-X}},
        {"closestAlongMinusX", {{12, 0.1f, 0.3f}, -X}, 0, 3.5f, {X}},
        {"betweenTwoForwards", {{4, 0, 0}, X}, 2, 0.5f, {-X}},
        {"betweenTwoBackwards", {{4, 0, 0}, -X}, 1, 0.5f, {X}},
        {"unnormalisedDirection", {{0, 0, 0}, X * 7.0f}, 1, 2.5f, {-X}},
        {"endsExactlyAtFirstFace", {{0, 0, 0}, X, 2.5f}, 1, 2.5f, {-X}},
        {"endsShortOfEverything", {{0, 0, 0}, X, 2.4f}, NO_HIT, 0, {}},
        {"turnedBlockFace", {{3, 4, 0.2f}, -X}, 3, 3.0f - (ROOT_HALF - 0.2f), {turnedFace}},
        {"downOntoSlab", {{-1, 0, 1}, -Y}, 4, 2.75f, {Y}},
        {"passesBesideAll", {{0, 0, 0}, {1, 0, 1}}, NO_HIT, 0, {}},
        {"zeroDirection", {{0, 0, 0}, Math::Zero}, NO_HIT, 0, {}},
        {"notANumberDirection", {{-1, 0, 1}, {nan, -1, 0}}, NO_HIT, 0, {}},
        {"infiniteDirection", {{-1, 0, 1}, {0, -INF, 0}}, NO_HIT, 0, {}},
        {"negativeMaxDistance", {{0, 0, 0}, X, -1.0f}, NO_HIT, 0, {}},
    };
    for (const NearestCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeHit hit;
        const int owner = RayOwner(world, c.ray, &hit);
        // Asserted rather than expected because the checks below read the hit, which is meaningful
        // just when the ray found the right collider. A failure here ends the whole test, not this
        // case alone.
        ASSERT_EQ(owner, c.owner);
        if (owner == NO_HIT) continue;
        // Must stay after the NO_HIT check: the zero direction among the cases has no unit vector,
        // and normalising it would give NaN.
        const Vector3 unit = glm::normalize(c.ray.direction);
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        EXPECT_LT(glm::length(hit.point - (c.ray.origin + unit * c.distance)), 1e-5f) << Describe(hit.point);
        EXPECT_TRUE(MatchesOneOf(hit.normal, c.normals)) << Describe(hit.normal);
        EXPECT_TRUE(world.IsValid(hit.handle));
        // The owner copied into the hit has to agree with the record its handle leads to, so a
        // caller may use either one.
        EXPECT_EQ(world.Get(hit.handle).owner, hit.owner);
    }
}

// A ray starting strictly inside a box does not report that box, not even at its exit face. The
// scene holds a block, a small box nested in it, a large trigger spanning x 8 to 12, and solid
// blocks further along the axis.
TEST(PhysicsWorldRay, OriginInsideAColliderSkipsItButHitsTheNext) {
    PhysicsWorld world;
    AddBox(world, UnitCube({0, 0, 0}), 0);
    AddBox(world, UnitCube({3, 0, 0}), 1);
    AddBox(world, OrientedBox{{0, 0, 0}, Math::Identity(), {0.2f, 0.2f, 0.2f}}, 2);  // inside 0
    AddBox(world, OrientedBox{{10, 0, 0}, Math::Identity(), {2, 2, 2}}, 3, {0, true});
    AddBox(world, UnitCube({13.5f, 0, 0}), 4);

    // From x = 0.3 inside owner 0, going forward reaches the face at 2.5 after 2.2, and going back
    // reaches the nested box at 0.2 after 0.1. Starting exactly on a face counts as a hit at
    // distance 0, even when heading outwards. The trigger case asks for triggers explicitly, so
    // the trigger is skipped for containing the origin and not for being a trigger.
    const std::vector<NearestCase> cases = {
        {"insideBlockToNext", {{0.3f, 0, 0}, X}, 1, 2.2f, {-X}},
        {"insideBlockToNestedBox", {{0.3f, 0, 0}, -X}, 2, 0.1f, {X}},
        {"insideBlockNothingElse", {{0.3f, 0, 0}, Y}, NO_HIT, 0, {}},
        {"onFaceIsNotInside", {{0.5f, 0, 0}, X}, 0, 0.0f, {X}},
        {"insideTriggerToSolid", {{10, 0, 0}, X, INF, ~0u, QueryTriggers::Collide}, 4, 3.0f, {-X}},
    };
    for (const NearestCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeHit hit;
        ASSERT_EQ(RayOwner(world, c.ray, &hit), c.owner);
        if (c.owner == NO_HIT) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        EXPECT_TRUE(MatchesOneOf(hit.normal, c.normals)) << Describe(hit.normal);
    }
}

// --- grazing contacts and ties on a grid of unit blocks --------------------

// A 6x6 floor of unit blocks (y 0..1) with one block standing on it at 2,1,2.
// Cell boundaries of the broad phase fall on even coordinates, so the shared
// faces at x = 2, 4 and z = 2, 4 also separate cells.
std::vector<Vector3> GridLevelCorners() {
    // Holds minimum corners. The floor block at x, z gets index 6 * x + z, so 2, 0, 3 is index 15,
    // and the standing block comes last at index 36. The touching test below relies on that last
    // place to leave it out.
    std::vector<Vector3> corners;
    for (int x = 0; x < 6; ++x) {
        for (int z = 0; z < 6; ++z) corners.push_back({static_cast<float>(x), 0.0f, static_cast<float>(z)});
    }
    corners.push_back({2, 1, 2});
    return corners;
}

// Registration orders the grid cases run under: the expected winner of a tie
// changes with the order, never with where the blocks are.
std::vector<std::vector<int>> RegistrationOrders(std::size_t count) {
    // Entry i of an order is the block registered i-th, so an order maps position to block. The
    // grid test builds the opposite mapping from it.
    std::vector<int> forward(count);
    for (std::size_t i = 0; i < count; ++i) forward[i] = static_cast<int>(i);
    std::vector<int> backward(forward.rbegin(), forward.rend());
    std::vector<int> shuffled = forward;
    TestRandom random(31);
    // Fisher-Yates shuffle: each round swaps the last unsettled entry with one picked from itself
    // and those before it. Int includes both ends, hence the upper bound of i - 1. The fixed seed
    // keeps the order the same from run to run.
    for (std::size_t i = shuffled.size(); i > 1; --i) {
        std::swap(shuffled[i - 1], shuffled[static_cast<std::size_t>(random.Int(0, static_cast<int>(i) - 1))]);
    }
    return {forward, backward, shuffled};
}

struct GridPlacement {
    std::string name;
    Vector3 offset;  // even, so the grid keeps its relation to the cells
    float missGap;   // comfortably beyond the contact tolerance at this distance
};

// The far placement has coarser coordinates: near 3000 neighbouring floats are 2^-12, about
// 0.00024, apart. A gap of 0.001 would be about four such steps, so it gets 0.1 instead.
std::vector<GridPlacement> GridLevelPlacements() {
    return {
        {"atOrigin", {0, 0, 0}, 1e-3f},
        {"negativeSide", {-8, -4, -6}, 1e-3f},
        {"farAway", {1000, -200, 3000}, 0.1f},
    };
}

struct GrazeCase {
    std::string name;
    Vector3 origin;
    Vector3 direction;
    // World units, whatever the direction's length: going from 4, 3, 4 along -1, -1, -1 to the
    // corner at 3, 2, 3 is the square root of 3.
    float distance;
    std::vector<Vector3> tied;  // corners of the blocks hit at that distance; empty: a miss
    std::vector<Vector3> normals;
};

// Positions are relative to the placement's offset, which the test adds. The gap turns the last
// three cases from contacts into near misses, and it must exceed the contact tolerance or they
// would count as hits.
std::vector<GrazeCase> GrazeCases(float gap) {
    const float r2 = std::sqrt(2.0f);
    const float r3 = std::sqrt(3.0f);
    // Where several blocks meet at the contact point they are all listed as tied, and where
    // several faces meet all their normals are allowed. For instance, a ray dropped onto the
    // vertex at 4, 1, 4 meets four floor blocks after 2 units, each with its top face. In
    // justBesideStandingFace the ray slips past the standing block and lands on the floor 4 below,
    // so a wrong contact would show up as a different owner.
    return {
        {"alongTopFace", {-1, 1, 0.5f}, X, 1, {{0, 0, 0}}, {-X}},
        {"alongTopFaceFromFar", {-50, 1, 3.5f}, X, 50, {{0, 0, 3}}, {-X}},
        {"alongFaceSharedByTwoRows", {-1, 0.5f, 2}, X, 1, {{0, 0, 1}, {0, 0, 2}}, {-X}},
        {"alongEdgeSharedByTwoRows", {-1, 1, 2}, X, 1, {{0, 0, 1}, {0, 0, 2}}, {-X}},
        {"downOntoVertexOfFourCells", {4, 3, 4}, -Y, 2, {{3, 0, 3}, {4, 0, 3}, {3, 0, 4}, {4, 0, 4}}, {Y}},
        {"downOntoFaceBetweenCells", {2, 3, 0.5f}, -Y, 2, {{1, 0, 0}, {2, 0, 0}}, {Y}},
        {"downOntoStandingBlockCorner", {2, 5, 2}, -Y, 3, {{2, 1, 2}}, {Y}},
        {"downAlongStandingBlockFace", {2.5f, 5, 2}, -Y, 3, {{2, 1, 2}}, {Y, -Z}},
        {"diagonalOntoCorner", {4, 3, 4}, {-1, -1, -1}, r3, {{2, 1, 2}}, {X, Y, Z}},
        {"diagonalOntoEdge", {2.5f, 3, 4}, {0, -1, -1}, r2, {{2, 1, 2}}, {Y, Z}},
        {"diagonalOntoSharedEdge", {4.5f, 2, 1}, {0, -1, 1}, r2, {{4, 0, 1}, {4, 0, 2}}, {Y, -Z}},
        {"diagonalInTopFacePlane", {4, 2, 4}, {-1, 0, -1}, r2, {{2, 1, 2}}, {X, Z}},
        {"justAboveTopFace", {-1, 1 + gap, 0.5f}, X, 0, {}, {}},
        {"justAboveStandingTop", {4, 2 + gap, 4}, {-1, 0, -1}, 0, {}, {}},
        {"justBesideStandingFace", {3 + gap, 5, 2.5f}, -Y, 4, {{3, 0, 2}}, {Y}},
    };
}

// Runs the same table for each placement and each registration order. The geometry fixes which
// blocks tie; the order alone then picks the winner, so a result that depended on cell or storage
// order would differ from the expected one in some run.
TEST(PhysicsWorldRay, GrazingContactsOnAUnitGridAndTiesByRegistration) {
    const std::vector<Vector3> corners = GridLevelCorners();
    for (const GridPlacement& placement : GridLevelPlacements()) {
        for (const std::vector<int>& order : RegistrationOrders(corners.size())) {
            PhysicsWorld world;
            // rank[block] is its position in the registration order.
            std::vector<int> rank(corners.size());
            for (std::size_t i = 0; i < order.size(); ++i) {
                const auto block = static_cast<std::size_t>(order[i]);
                rank[block] = static_cast<int>(i);
                // The owner number is the block's index in corners, not its registration position,
                // so that the answer can be compared with blocks named by their corners under any
                // order.
                AddBox(world, Block(corners[block] + placement.offset), order[i]);
            }
            for (const GrazeCase& c : GrazeCases(placement.missGap)) {
                SCOPED_TRACE(placement.name + " / order starting " + std::to_string(order[0]) + " / " + c.name);
                int expected = NO_HIT;
                for (const Vector3& corner : c.tied) {
                    // Exact comparison works because the corners are small whole numbers, and the
                    // lookup uses them before the offset is added. The assert below catches a case
                    // naming a corner that has no block.
                    const auto it = std::find(corners.begin(), corners.end(), corner);
                    ASSERT_NE(it, corners.end());
                    const int block = static_cast<int>(it - corners.begin());
                    // Keeps the tied block with the lowest rank. For blocks 1 and 2, the forward
                    // order ranks them 1 and 2, so block 1 wins; the backward order ranks them 35
                    // and 34, so block 2 wins.
                    if (expected == NO_HIT ||
                        rank[static_cast<std::size_t>(block)] < rank[static_cast<std::size_t>(expected)]) {
                        expected = block;
                    }
                }
                ShapeHit hit;
                const RayQuery ray{c.origin + placement.offset, c.direction};
                ASSERT_EQ(RayOwner(world, ray, &hit), expected);
                if (expected == NO_HIT) continue;
                EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
                EXPECT_TRUE(MatchesOneOf(hit.normal, c.normals)) << Describe(hit.normal);
            }
        }
    }
}

// Colliders are filed under the cells their own bounds cover, but a contact counts
// within a tolerance beyond them. These contacts lie across a cell boundary (the
// even coordinates) from the collider's cell: in the cell beside it, past the last
// occupied cell, or where the ray's next cell comes after a farther hit.
TEST(PhysicsWorldRay, ContactsWithinTheToleranceAcrossACellBoundaryAreFound) {
    struct Case {
        std::string name;
        std::vector<Vector3> corners;  // unit blocks; the first is the one hit
        Vector3 origin;
        Vector3 direction;
        float distance;
        Vector3 normal;
    };
    for (const GridPlacement& placement : GridLevelPlacements()) {
        const Vector3 at = placement.offset;
        // Half the tolerance puts the contact outside the block's bounds yet still close enough to
        // count. It is computed at the placement because the tolerance depends on the position as
        // well as the size.
        const float graze = 0.5f * ContactTolerance(at + Vector3{2.5f, 1.5f, 0.5f}, 0.5f);
        // The top of the block at 2, 1, 0 lies on the boundary y = 2. In the third case the ray
        // climbs past y = 2 at x = 1.5 and meets the block at x = 2 from the cell above. In the
        // fourth it descends through y = 2 at x = 3.9, after reaching the second block's face at x
        // = 3, so stopping at that first found hit would miss the nearer contact at x = 2.
        const std::vector<Case> cases = {
            {"overATopFromTheCellAbove", {{2, 1, 0}}, {-1, 2 + graze, 0.5f}, X, 3, -X},
            {"pastASideFromTheCellBeside", {{2, 1, 0}}, {2 - graze, 1.5f, -1}, Z, 1, -Z},
            {"upOutOfTheOccupiedCellsThenOverATop",
             {{2, 1, 0}, {0, 0, 0}},
             {0.5f, 2 - graze, 0.5f},
             {1, graze, 0},
             1.5f,
             -X},
            {"downIntoTheNextCellAfterAFartherHit",
             {{2, 1, 0}, {3, 2, 0}},
             {1.5f, 2 + graze, 0.5f},
             {2.4f, -graze, 0},
             0.5f,
             -X},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(placement.name + " / " + c.name);
            PhysicsWorld world;
            for (std::size_t i = 0; i < c.corners.size(); ++i) {
                // Owners follow the list position, which is why the expected owner below is 0 in
                // each case.
                AddBox(world, Block(c.corners[i] + at), static_cast<int>(i));
            }
            ShapeHit hit;
            ASSERT_EQ(RayOwner(world, {c.origin + at, c.direction}, &hit), 0);
            // A contact that counts through the tolerance may be reported slightly early or late,
            // so the slack includes twice the contact tolerance (four times graze) and grows with
            // the placement.
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f + 4.0f * graze);
            EXPECT_TRUE(MatchesOneOf(hit.normal, {c.normal})) << Describe(hit.normal);
        }
    }
}

// Two faces closer together than the tie window count as equally near, and registration order
// decides. The farther-first cases tell this apart from a plain nearest search: at half a window
// the farther box wins, at three windows the nearer one does.
TEST(PhysicsWorldRay, HitsWithinTheTieWindowGoToTheEarlierCollider) {
    struct Case {
        std::string name;
        Vector3 origin;
        float windows;       // how far behind the nearer face the other one lies
        bool fartherFirst;   // registration order
        bool expectFarther;  // which of the two the ray reports
    };
    const std::vector<Case> cases = {
        {"insideWindowFartherFirst", {0, 0, 0}, 0.5f, true, true},
        {"insideWindowNearerFirst", {0, 0, 0}, 0.5f, false, false},
        {"outsideWindowFartherFirst", {0, 0, 0}, 3.0f, true, false},
        {"farInsideWindowFartherFirst", {6000, -400, 2000}, 0.5f, true, true},
        {"farOutsideWindowFartherFirst", {6000, -400, 2000}, 3.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float face = 2.0f;
        // The window depends on where the ray starts and how far away the face is, so the test
        // asks the world for it instead of fixing a number.
        const float window = PhysicsWorld::RayTieWindow(c.origin, face);
        const Vector3 nearCenter = c.origin + X * (face + 0.5f);
        const Vector3 farCenter = nearCenter + X * (c.windows * window);
        // Near x = 6000 neighbouring floats are 2^-11, about 0.0005, apart. A smaller shift could
        // round away and leave both boxes in the same place, and the case would then prove nothing
        // about the window.
        ASSERT_GT(farCenter.x, nearCenter.x);  // the offset survives rounding
        PhysicsWorld world;
        const int nearer = 0;
        const int farther = 1;
        if (c.fartherFirst) AddBox(world, UnitCube(farCenter), farther);
        AddBox(world, UnitCube(nearCenter), nearer);
        if (!c.fartherFirst) AddBox(world, UnitCube(farCenter), farther);
        EXPECT_EQ(RayOwner(world, {c.origin, X}), c.expectFarther ? farther : nearer);
    }
}

// --- layers ----------------------------------------------------------------

// The user layers named as the game names them when it starts.
void NameUserLayers() {
    for (const auto& [layer, name] : std::vector<std::pair<int, std::string>>{
             {8, "Character"}, {9, "CenterPoint"}, {10, "PhysicsObject"}, {11, "GravityFlip"}}) {
        ASSERT_TRUE(LayerMask::NameLayer(layer, name)) << name;
    }
}

TEST(LayerMask, OnlyUserLayersTakeANameAndNoNameIsTwoLayers) {
    NameUserLayers();
    struct Case {
        int layer;
        std::string name;
    };
    const std::vector<Case> refused = {
        {0, "Floor"},       // the platform's own layers keep their names
        {7, "Floor"},       //
        {32, "Floor"},      // outside the table
        {-1, "Floor"},      //
        {12, ""},           // an empty name would match every unnamed layer
        {12, "Character"},  // already layer 8's
        {12, "Default"},    // already layer 0's
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(LayerMask::NameLayer(c.layer, c.name)) << c.layer << " " << c.name;
        EXPECT_EQ(LayerMask::LayerToName(12), "");
    }
    EXPECT_EQ(LayerMask::NameToLayer("Character"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_TRUE(LayerMask::NameLayer(8, "Character")) << "naming a layer again as it is named changes nothing";
}

TEST(LayerMask, GameLayerNamesMapToTheirBits) {
    NameUserLayers();
    struct Case {
        std::vector<std::string> names;
        std::vector<int> layers;
    };
    const std::vector<Case> cases = {
        {{"Character"}, {8}},
        {{"CenterPoint"}, {9}},
        {{"PhysicsObject"}, {10}},
        {{"GravityFlip"}, {11}},
        {{"Character", "GravityFlip"}, {8, 11}},
        {{"Default", "PhysicsObject"}, {0, 10}},
        {{"Character", "NoSuchLayer"}, {8}},
        {{"NoSuchLayer"}, {}},
        {{"character"}, {}},  // names are case-sensitive
        {{""}, {}},           // unnamed layers have no name to match
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::uint32_t expected = 0;
        for (int layer : c.layers) expected |= 1u << static_cast<unsigned>(layer);
        EXPECT_EQ(LayerMask::GetMask(c.names), expected) << c.names.size();
        for (std::size_t i = 0; i < c.names.size() && i < c.layers.size(); ++i) {
            EXPECT_EQ(LayerMask::NameToLayer(c.names[i]), c.layers[i]);
            EXPECT_EQ(LayerMask::LayerToName(c.layers[i]), c.names[i]);
        }
    }
    EXPECT_EQ(LayerMask::GetMask({"Character", "CenterPoint", "PhysicsObject", "GravityFlip"}), 0xF00u);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
}

TEST(LayerMask, LayerNumbersOutsideTheRangeHaveNoBit) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined in C++, so the
    // range has to be checked before the shift. Here 33 and 40 would turn into layers 1 and 8 on
    // hardware that takes the count modulo 32.
    for (int layer : {-1, 32, 33, 40, 64, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        EXPECT_EQ(LayerMask::Bit(layer), 0u) << layer;
    }
    EXPECT_EQ(LayerMask::Bit(0), 1u);
    EXPECT_EQ(LayerMask::Bit(31), 0x80000000u);
}

TEST(PhysicsWorldLayers, MaskPicksWhichCollidersAQuerySees) {
    NameUserLayers();
    PhysicsWorld world;
    // Along +x: one block per layer, nearest first.
    const std::vector<int> layers = {8, 9, 10, 11, 0};
    for (std::size_t i = 0; i < layers.size(); ++i) {
        AddBox(world, UnitCube({2.0f * static_cast<float>(i + 1), 0, 0}), static_cast<int>(i), {layers[i]});
    }
    const OrientedBox everything{{6, 0, 0}, Math::Identity(), {6, 1, 1}};
    struct Case {
        std::string name;
        std::uint32_t mask;
        int nearest;
        std::vector<int> overlaps;
    };
    const std::vector<Case> cases = {
        {"all", LayerMask::AllLayers, 0, {0, 1, 2, 3, 4}},
        {"centerPoint", LayerMask::GetMask({"CenterPoint"}), 1, {1}},
        {"physicsAndFlip", LayerMask::GetMask({"PhysicsObject", "GravityFlip"}), 2, {2, 3}},
        {"default", LayerMask::GetMask({"Default"}), 4, {4}},
        {"characterAndUnknown", LayerMask::GetMask({"Character", "NoSuchLayer"}), 0, {0}},
        {"unknownOnly", LayerMask::GetMask({"NoSuchLayer"}), NO_HIT, {}},
        {"none", 0u, NO_HIT, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RayOwner(world, {{0, 0, 0}, X, INF, c.mask}), c.nearest);
        EXPECT_EQ(BoxOwners(world, everything, c.mask), c.overlaps);
        EXPECT_EQ(SphereOwners(world, {6, 0, 0}, 6.0f, c.mask), c.overlaps);
    }
}

TEST(PhysicsWorldLayers, LayerOutsideTheRangeMatchesNoMask) {
    PhysicsWorld world;
    // 40 and 33 would alias layers 8 and 1 if the bit were taken modulo 32.
    const std::vector<int> badLayers = {-1, 32, 33, 40};
    std::vector<Handle> handles;
    for (std::size_t i = 0; i < badLayers.size(); ++i) {
        handles.push_back(
            AddBox(world, UnitCube({2.0f * static_cast<float>(i + 1), 0, 0}), static_cast<int>(i), {badLayers[i]}));
    }
    AddBox(world, UnitCube({20, 0, 0}), 9, {8});
    const OrientedBox everything{{10, 0, 0}, Math::Identity(), {11, 1, 1}};
    for (std::uint32_t mask : {LayerMask::AllLayers, LayerMask::Bit(8), 1u << 1, 1u, 0x80000000u}) {
        SCOPED_TRACE(mask);
        const int expected = (mask & LayerMask::Bit(8)) != 0 ? 9 : NO_HIT;
        EXPECT_EQ(RayOwner(world, {{0, 0, 0}, X, INF, mask}), expected);
        const std::vector<int> expectedOverlaps = expected == NO_HIT ? std::vector<int>{} : std::vector<int>{expected};
        EXPECT_EQ(BoxOwners(world, everything, mask), expectedOverlaps);
    }
    // Moving a collider onto a real layer makes it visible, and back off hides it.
    world.SetLayer(handles[3], 8);
    EXPECT_EQ(RayOwner(world, {{0, 0, 0}, X}), 3);
    world.SetLayer(handles[3], 32);
    EXPECT_EQ(RayOwner(world, {{0, 0, 0}, X}), 9);
}

// --- triggers --------------------------------------------------------------

TEST(PhysicsWorldTriggers, QueryTriggersAndTheGlobalDefaultDecideWhetherTriggersAreSeen) {
    PhysicsWorld world;
    const int trigger = 0;
    const int solid = 1;
    const Handle triggerHandle = AddBox(world, UnitCube({2, 0, 0}), trigger, {0, true});
    AddBox(world, UnitCube({4, 0, 0}), solid);
    const OrientedBox both{{3, 0, 0}, Math::Identity(), {2, 1, 1}};
    struct Case {
        bool global;
        QueryTriggers mode;
        bool seesTrigger;
    };
    const std::vector<Case> cases = {
        {true, QueryTriggers::UseGlobal, true}, {false, QueryTriggers::UseGlobal, false},
        {true, QueryTriggers::Ignore, false},   {false, QueryTriggers::Ignore, false},
        {true, QueryTriggers::Collide, true},   {false, QueryTriggers::Collide, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.global) + " / " + std::to_string(static_cast<int>(c.mode)));
        // Set after the colliders are registered and changed between queries, so the flag has to
        // be read when a query runs and not when a collider is added.
        world.queriesHitTriggers = c.global;
        const std::vector<int> overlaps = c.seesTrigger ? std::vector<int>{trigger, solid} : std::vector<int>{solid};
        EXPECT_EQ(RayOwner(world, {{0, 0, 0}, X, INF, ~0u, c.mode}), c.seesTrigger ? trigger : solid);
        EXPECT_EQ(BoxOwners(world, both, ~0u, c.mode), overlaps);
        EXPECT_EQ(SphereOwners(world, {3, 0, 0}, 1.0f, ~0u, c.mode), overlaps);
    }
    // No longer a trigger: seen even by queries that ignore triggers.
    world.SetTrigger(triggerHandle, false);
    // The loop leaves the global flag off and this query ignores triggers as well, so the block at
    // x = 2 can be seen just because it is now solid.
    EXPECT_EQ(RayOwner(world, {{0, 0, 0}, X, INF, ~0u, QueryTriggers::Ignore}), trigger);
}

// A pair needs at least one trigger and both colliders enabled; two triggers may pair with each
// other. Within a pair the earlier registered owner comes first, and the pairs are sorted the same
// way.
TEST(PhysicsWorldTriggers, PairsAreReportedOncePerContactInRegistrationOrder) {
    PhysicsWorld world;
    // The values stand for layer, trigger and enabled, in that order, as the uses below show.
    const Extra trigger{0, true};
    AddBox(world, UnitCube({0, 0, 0}), 0);                       // solid
    AddBox(world, UnitCube({1, 0, 0}), 1, trigger);              // touches 0 by a face
    AddBox(world, UnitCube({0.5f, 0.5f, 0}), 2, trigger);        // overlaps 0 and 1
    AddBox(world, UnitCube({10, 0, 0}), 3);                      // solid
    AddBox(world, UnitCube({10.5f, 0, 0}), 4);                   // solid on solid: no pair
    AddBox(world, UnitCube({0, 0, 0.5f}), 5, {0, true, false});  // disabled trigger
    AddBox(world, UnitCube({10.2f, 0, 0}), 6, {33, true});       // layers play no part
    AddBox(world, UnitCube({1, 1.001f, 0}), 7, trigger);         // a hair off 1, over 2
    AddBox(world, UnitCube({-5, 0, 0}), 8, trigger);             // alone
    // Owner 7 starts at y = 0.501, a thousandth above the tops of 0 and 1 at 0.5, so it pairs just
    // with 2, which reaches up to y = 1. Owner 6 overlaps both 3 and 4 and gives two pairs, while
    // 3 and 4 give none with each other.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {0, 2}, {1, 2}, {2, 7}, {3, 6}, {4, 6}};
    EXPECT_EQ(TriggerPairs(world), expected);
}

// --- collider lifetime -----------------------------------------------------

TEST(PhysicsWorldColliders, DisabledCollidersAreInvisibleUntilEnabled) {
    PhysicsWorld world;
    const Handle front = AddBox(world, UnitCube({2, 0, 0}), 0, {0, false, false});
    const Handle back = AddBox(world, UnitCube({4, 0, 0}), 1);
    const Handle trigger = AddBox(world, UnitCube({4, 0.6f, 0}), 2, {0, true, false});
    const OrientedBox both{{3, 0, 0}, Math::Identity(), {2, 1, 1}};

    EXPECT_EQ(RayOwner(world, {{0, 0, 0}, X}), 1);
    EXPECT_EQ(BoxOwners(world, both), (std::vector<int>{1}));
    // This sphere reaches from x = 1.4 to 2.6, so the disabled front box is the one thing it could
    // touch; the back box starts at 3.5.
    EXPECT_EQ(SphereOwners(world, {2, 0, 0}, 0.6f), (std::vector<int>{}));
    EXPECT_TRUE(TriggerPairs(world).empty());
    EXPECT_FALSE(world.Get(front).enabled);

    world.SetEnabled(front, true);
    world.SetEnabled(trigger, true);
    EXPECT_EQ(RayOwner(world, {{0, 0, 0}, X}), 0);
    // Enabling a collider does not move it to the end: owner 0 still comes before owner 1, in the
    // order of registration.
    EXPECT_EQ(BoxOwners(world, both), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(TriggerPairs(world), (std::vector<std::pair<int, int>>{{1, 2}}));

    world.SetEnabled(back, false);
    // The trigger at x = 4 is enabled but covers y from 0.1 to 1.1, so this ray at y = 0 passes
    // beneath it and the miss depends on the back box alone.
    EXPECT_EQ(RayOwner(world, {{3, 0, 0}, X}), NO_HIT);
    EXPECT_TRUE(TriggerPairs(world).empty());
}

TEST(PhysicsWorldColliders, RemovedCollidersAndStaleHandlesAreIgnored) {
    PhysicsWorld world;
    const Handle first = AddBox(world, UnitCube({2, 0, 0}), 0);
    AddBox(world, UnitCube({4, 0, 0}), 1);
    ASSERT_EQ(world.Count(), 2u);

    world.Remove(first);
    EXPECT_EQ(world.Count(), 1u);
    EXPECT_FALSE(world.IsValid(first));
    // Get on a dead handle yields an empty record, with a null owner and not enabled, instead of
    // the collider's last state.
    EXPECT_EQ(world.Get(first).owner, nullptr);
    EXPECT_FALSE(world.Get(first).enabled);
    EXPECT_EQ(RayOwner(world, {{0, 0, 0}, X}), 1);
    EXPECT_EQ(SphereOwners(world, {2, 0, 0}, 0.6f), (std::vector<int>{}));
    world.Remove(first);  // twice is harmless
    EXPECT_EQ(world.Count(), 1u);

    // The freed place is taken by a new collider; the old handle must not reach it.
    const Handle replacement = AddBox(world, UnitCube({2, 0, 0}), 2);
    EXPECT_NE(replacement, first);
    for (Handle stale : {first, PhysicsWorld::INVALID_HANDLE, Handle{0xFFFFFFFFu}}) {
        world.SetEnabled(stale, false);
        world.SetBox(stale, UnitCube({50, 0, 0}));
        world.SetLayer(stale, 40);
        world.SetTrigger(stale, true);
        world.SetOwner(stale, OwnerOf(7));
        world.Remove(stale);
        EXPECT_FALSE(world.IsValid(stale));
    }
    EXPECT_EQ(world.Count(), 2u);
    EXPECT_TRUE(world.IsValid(replacement));
    // Sees whether a stale call got through: moved to x = 50, put on layer 40, made a trigger,
    // disabled or given owner 7, the replacement would no longer answer this query as owner 2.
    EXPECT_EQ(RayOwner(world, {{0, 0, 0}, X, INF, ~0u, QueryTriggers::Ignore}), 2);
    EXPECT_EQ(RayOwner(world, {{49, 0, 0}, X}), NO_HIT);
    // The handle a hit reports is the live one.
    ShapeHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, X, hit, INF));
    EXPECT_EQ(hit.handle, replacement);
}

TEST(PhysicsWorldColliders, MovedColliderIsFoundAtItsNewPlaceOnly) {
    PhysicsWorld world;
    // A neighbour sharing the mover's first cells must survive every refiling.
    AddBox(world, UnitCube({0.5f, 0.5f, 1.5f}), 1);
    // Registered after the neighbour but given owner 0. The small trigger added next sits at the
    // origin, and the mover overlaps it while at home, which lets the loop also follow trigger
    // pairs through the moves.
    const Handle mover = AddBox(world, UnitCube({0.5f, 0.5f, 0.5f}), 0);
    AddBox(world, OrientedBox{{0, 0, 0}, Math::Identity(), {0.1f, 0.1f, 0.1f}}, 2, {0, true});
    struct Move {
        std::string name;
        OrientedBox box;
    };
    // The order matters, since each move starts from the previous box. Together they go from a few
    // cells to others, stay within the same ones, grow too large for the cells, move while
    // oversized, shrink again, leave the grid's range and come back.
    const std::vector<Move> moves = {
        {"intoOneCell", UnitCube({0.9f, 0.9f, 0.9f})},
        {"sameCells", UnitCube({1.1f, 1.0f, 0.8f})},
        {"nextCell", UnitCube({2.5f, 0.5f, 0.5f})},
        {"farCells", UnitCube({100.5f, -40.5f, 60.5f})},
        {"turned", UnitCube({-7.5f, 3.5f, 9.5f}, Math::Euler(10.0f, 30.0f, 50.0f))},
        {"grownOversized", OrientedBox{{30, 0, -30}, Math::Identity(), {40, 0.5f, 40}}},
        {"oversizedElsewhere", OrientedBox{{-30, 20, 30}, Math::Identity(), {40, 0.5f, 40}}},
        {"backToSmall", UnitCube({5.5f, 5.5f, 5.5f})},
        {"beyondTheGrid", UnitCube({5e6f, 0.5f, 0.5f})},
        {"home", UnitCube({0.5f, 0.5f, 0.5f})},
    };
    const OrientedBox node{{0, 0, 0}, Math::Identity(), {0.1f, 0.1f, 0.1f}};
    OrientedBox previous = UnitCube({0.5f, 0.5f, 0.5f});
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        world.SetBox(mover, move.box);
        // Straight down through four columns near the corners of the box, which
        // reach past wherever it was before.
        const float height = WorldBounds(move.box).max.y - move.box.center.y + 3.0f;
        for (const Vector3 corner : {Vector3{1, 0, 1}, Vector3{1, 0, -1}, Vector3{-1, 0, 1}, Vector3{-1, 0, -1}}) {
            // With y left at 0 the point lies inside the box at 90% of the way to its sides, so a
            // vertical line through it must cross the box even when turned. For a unit cube the
            // offsets are 0.45.
            const Vector3 local = corner * move.box.halfExtents * 0.9f;
            const Vector3 column = move.box.center + move.box.rotation * local;
            const Vector3 above{column.x, move.box.center.y + height, column.z};
            RayBoxHit reference;
            // The exact shape test must hit before the world is asked, which shows that a later
            // failure is about finding the collider and not about an ill-placed ray.
            ASSERT_TRUE(RaycastBox(move.box, above, -Y, INF, reference));
            ShapeHit hit;
            ASSERT_EQ(RayOwner(world, {above, -Y}, &hit), 0) << Describe(above);
            // Compared for exact equality: the world may narrow down the candidates as it likes,
            // but the distance must be the very number the shape test gives for this box.
            EXPECT_EQ(hit.distance, reference.distance);
        }
        // Checks membership instead of the whole list because the neighbour or the small trigger
        // may touch the same region, as at home.
        EXPECT_TRUE(Contains(SphereOwners(world, move.box.center, 0.1f), 0));
        EXPECT_TRUE(Contains(BoxOwners(world, UnitCube(move.box.center, move.box.rotation)), 0));
        // The old place is tested only when the two boxes are apart. The probe of radius 0.1 lies
        // wholly inside the previous box, so a separate new box cannot reach it and any report of
        // owner 0 would come from a leftover entry.
        if (!BoxesOverlap(previous, move.box)) {
            EXPECT_FALSE(Contains(SphereOwners(world, previous.center, 0.1f), 0));
        }
        EXPECT_TRUE(Contains(SphereOwners(world, {0.5f, 0.5f, 1.5f}, 0.1f), 1));
        EXPECT_EQ(Contains(TriggerPairs(world), std::pair<int, int>{0, 2}), BoxesOverlap(move.box, node));
        previous = move.box;
    }
}

TEST(PhysicsWorldOverlap, ResultsFollowRegistrationOrderNotPlace) {
    PhysicsWorld world;
    TestRandom random(17);
    std::vector<Handle> handles;
    std::vector<int> expected;
    // Two blocks may land on the same corner, which does no harm: each is a separate collider with
    // its own handle and must be reported once.
    for (int i = 0; i < 24; ++i) {
        const Vector3 corner{static_cast<float>(random.Int(-8, 7)), static_cast<float>(random.Int(-2, 2)),
                             static_cast<float>(random.Int(-8, 7))};
        handles.push_back(AddBox(world, Block(corner), i));
        expected.push_back(i);
    }
    // Large enough for the random blocks, which stay between -8 and 8 in x and z, and for the two
    // added later. The expected list is therefore set by order alone.
    const OrientedBox region{{0, 0, 0}, Math::Identity(), {10, 4, 10}};
    EXPECT_EQ(BoxOwners(world, region), expected);
    EXPECT_EQ(SphereOwners(world, {0, 0, 0}, 20.0f), expected);

    // Removed and re-added colliders reuse places in the world but join the end.
    for (int gone : {3, 10}) {
        world.Remove(handles[static_cast<std::size_t>(gone)]);
        expected.erase(std::find(expected.begin(), expected.end(), gone));
    }
    // Without the rule of joining the end, owners 30 and 31 could turn up at positions 3 and 10,
    // where the removed ones used to be.
    AddBox(world, Block({-9, 0, -9}), 30);
    AddBox(world, Block({8, 0, 8}), 31);
    expected.push_back(30);
    expected.push_back(31);
    EXPECT_EQ(BoxOwners(world, region), expected);

    // Results are appended after what the caller already holds.
    std::vector<void*> out{OwnerOf(99)};
    // The random blocks end at x = 8 and this sphere starts at 8.4, so it touches owner 31 alone,
    // and 99 shows that the caller's entry is kept.
    world.OverlapSphere({8.5f, 0.5f, 8.5f}, 0.1f, out);
    EXPECT_EQ(Indices(out), (std::vector<int>{99, 31}));
}

TEST(PhysicsWorldOverlap, TouchingBlocksOnTheGridCount) {
    PhysicsWorld world;
    const std::vector<Vector3> corners = GridLevelCorners();
    // Stops one short so that the standing block is left out; the test places its own blocks there
    // as queries.
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) AddBox(world, Block(corners[i]), static_cast<int>(i));
    const auto blockAt = [&corners](float x, float z) {
        return static_cast<int>(std::find(corners.begin(), corners.end(), Vector3{x, 0, z}) - corners.begin());
    };
    std::vector<int> underneath;
    for (float x : {1.0f, 2.0f, 3.0f}) {
        for (float z : {1.0f, 2.0f, 3.0f}) underneath.push_back(blockAt(x, z));
    }
    // Results come in registration order, which is index order here, so the expected lists are
    // sorted before they are compared.
    std::sort(underneath.begin(), underneath.end());
    // A block resting on the floor touches the one below by a face, four by edges
    // and four by corners; lifted by a hair it touches none.
    EXPECT_EQ(BoxOwners(world, Block({2, 1, 2})), underneath);
    // The gap of 0.001 is beyond the contact tolerance at this scale, just as in the grazing cases
    // near the origin.
    EXPECT_EQ(BoxOwners(world, Block({2, 1.001f, 2})), (std::vector<int>{}));
    // A sphere on a shared vertex touches the four blocks around it.
    const std::vector<int> fourAround = {blockAt(3, 3), blockAt(3, 4), blockAt(4, 3), blockAt(4, 4)};
    std::vector<int> sortedFour = fourAround;
    std::sort(sortedFour.begin(), sortedFour.end());
    // The lowest point of the sphere is at y = 1.3 - 0.3 = 1, on the vertex at 4, 1, 4 shared by
    // blocks 21, 22, 27 and 28. Raised by 0.001 it touches none.
    EXPECT_EQ(SphereOwners(world, {4, 1.3f, 4}, 0.3f), sortedFour);
    EXPECT_EQ(SphereOwners(world, {4, 1.301f, 4}, 0.3f), (std::vector<int>{}));
    EXPECT_EQ(SphereOwners(world, {2.5f, 1.3f, 2.5f}, 0.3f), (std::vector<int>{blockAt(2, 2)}));
}

TEST(PhysicsWorldOverlap, ALongColliderTouchesAcrossACellBoundaryWithinItsTolerance) {
    // A long slab's tolerance, which grows with its size, reaches further than a
    // small query's: a block resting a hair above it, in the cell above, still touches.
    PhysicsWorld world;
    // The slab's top is at y = 2, which is also a cell boundary, so a query resting on it lies in
    // the layer of cells above.
    const OrientedBox slab{{0, 1.5f, 0.5f}, Math::Identity(), {50, 0.5f, 0.5f}};
    AddBox(world, slab, 0);
    const float hair = 0.5f * MakeFrame(slab).tolerance;
    // Shows that the small cube's own tolerance cannot bridge the gap. If it could, the next two
    // checks would pass without the slab's larger tolerance being taken into account.
    ASSERT_GT(hair, 4.0f * MakeFrame(UnitCube({0.5f, 2.5f, 0.5f})).tolerance);
    EXPECT_EQ(BoxOwners(world, UnitCube({0.5f, 2.5f + hair, 0.5f})), (std::vector<int>{0}));
    EXPECT_EQ(SphereOwners(world, {0.5f, 2.5f + hair, 0.5f}, 0.5f), (std::vector<int>{0}));
    // Four hairs are twice the slab's tolerance, so the reach has an end and the block no longer
    // touches.
    EXPECT_EQ(BoxOwners(world, UnitCube({0.5f, 2.5f + 4.0f * hair, 0.5f})), (std::vector<int>{}));
}

TEST(PhysicsWorldColliders, OversizedCollidersAreStillFound) {
    struct Case {
        std::string name;
        OrientedBox box;
    };
    // The grid files a collider under at most MAX_CELLS_PER_COLLIDER cells; these
    // straddle that limit or exceed it many times over.
    const std::vector<Case> cases = {
        {"justWithinTheCellLimit", OrientedBox{{2, 2, 2}, Math::Identity(), {3.9f, 3.9f, 3.9f}}},
        {"justOverTheCellLimit", OrientedBox{{2, 2, 2}, Math::Identity(), {4.1f, 3.9f, 3.9f}}},
        {"levelFloor", OrientedBox{{0, -1, 0}, Math::Identity(), {100, 0.5f, 100}}},
        {"longThinWall", OrientedBox{{0, 0, 7}, Math::Identity(), {200, 5, 0.1f}}},
        {"turnedPlatform", OrientedBox{{5, 2, -5}, Math::AngleAxis(30.0f, Math::Up), {20, 1, 20}}},
        {"beyondTheGridRange", OrientedBox{{0, -10, 0}, Math::Identity(), {5e6f, 1, 5e6f}}},
    };
    // Cells are 2 units wide, so the first case spans -1.9 to 5.9, or 4 cells per axis and 64 in
    // all. The second spans -2.1 to 6.1 in x, or 6 cells there and 96 in all, which takes it past
    // the limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        // An ordinary collider well clear of the big one, even of its contact tolerance,
        // which grows with its size.
        AddBox(world, UnitCube({40, 300, 40}), 1);
        const Handle big = AddBox(world, c.box, 0);
        const BoxFrame frame = MakeFrame(c.box);
        const Bounds3 bounds = WorldBounds(frame);
        // Slack for the checks below, scaled to the box: an error that is tiny for a floor 200
        // wide would be far too much for a unit cube.
        const float tolerance = 4.0f * frame.tolerance;
        // Straight down onto the top, away from the centre.
        const Vector3 local{0.8f * c.box.halfExtents.x, 0.0f, -0.8f * c.box.halfExtents.z};
        // A point 80% of the way to a side in x and z. For levelFloor it is 80, -1, -80, far from
        // the centre, so a collider filed just around its middle would not be found here. The
        // rotation keeps the point within the turned platform.
        const Vector3 aside = c.box.center + c.box.rotation * local;
        const Vector3 above{aside.x, bounds.max.y + 5.0f, aside.z};
        ShapeHit hit;
        ASSERT_EQ(RayOwner(world, {above, -Y}, &hit), 0);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-3f + tolerance);
        // A small box resting on the top face and a sphere touching it.
        const Vector3 onTop{aside.x, bounds.max.y + 0.5f, aside.z};
        // The cube's centre is half a unit above the top, so its bottom face just touches. The
        // sphere of radius 0.5 touches at one point, and lifting it by 0.1 plus the slack breaks
        // the contact.
        EXPECT_EQ(BoxOwners(world, UnitCube(onTop)), (std::vector<int>{0}));
        EXPECT_EQ(SphereOwners(world, onTop, 0.5f), (std::vector<int>{0}));
        EXPECT_EQ(SphereOwners(world, onTop + Y * (0.1f + tolerance), 0.5f), (std::vector<int>{}));
        // As a trigger it pairs with a collider resting on it.
        world.SetTrigger(big, true);
        AddBox(world, UnitCube(onTop), 2);
        EXPECT_EQ(TriggerPairs(world), (std::vector<std::pair<int, int>>{{0, 2}}));
        // Once shrunk it is found only where it now is.
        world.SetBox(big, UnitCube({40, 303, 40}));
        // The cube left on the former top face now stands alone under this ray, and the shrunken
        // box has gone to y = 303.
        EXPECT_EQ(RayOwner(world, {above, -Y}), 2);
        // The box is still a trigger, so the query asks for triggers explicitly. Its top at 303.5
        // comes before the bystander's at 300.5.
        EXPECT_EQ(RayOwner(world, {{40, 310, 40}, -Y, INF, ~0u, QueryTriggers::Collide}), 0);
    }
}

TEST(PhysicsWorldColliders, FarFromTheOriginCollidersAreFoundWhereTheyAre) {
    // Beyond a couple of million units the grid gives up and keeps colliders on
    // its list of large ones; the answers must not change.
    const std::vector<Vector3> places = {{1e4f, -2e3f, 5e4f}, {1e5f, 0, -1e5f}, {-1.5e6f, 300, 2e6f}, {3e6f, 0, -3e6f}};
    for (const Vector3& place : places) {
        SCOPED_TRACE(Describe(place));
        PhysicsWorld world;
        AddBox(world, UnitCube({0, 0, 0}), 9);  // near the origin, far from the rest
        const float tolerance = ContactTolerance(place, 1.0f);
        // Keeps the two blocks many tolerances apart however coarse the coordinates become. With
        // the minimum of 4, the downward ray starts 1 above the centre and travels 0.5, and the
        // sideways ray starts 2 away and travels 1.5.
        const float spacing = std::max(4.0f, 200.0f * tolerance);
        const Vector3 a = place;
        const Vector3 b = place + Z * spacing;
        AddBox(world, UnitCube(a), 0);
        AddBox(world, UnitCube(b), 1);
        ShapeHit hit;
        const float height = spacing * 0.25f;
        ASSERT_EQ(RayOwner(world, {a + Y * height, -Y}, &hit), 0);
        EXPECT_NEAR(hit.distance, height - 0.5f, 4.0f * tolerance + 1e-3f);
        EXPECT_TRUE(MatchesOneOf(hit.normal, {Y}));
        ASSERT_EQ(RayOwner(world, {a + Z * (spacing * 0.5f), Z}, &hit), 1);
        EXPECT_NEAR(hit.distance, spacing * 0.5f - 0.5f, 4.0f * tolerance + 1e-3f);
        EXPECT_EQ(SphereOwners(world, a, 0.3f), (std::vector<int>{0}));
        EXPECT_EQ(BoxOwners(world, UnitCube(b)), (std::vector<int>{1}));
        // A cube halfway between the two blocks touches neither: with a spacing of 4 there is a
        // gap of 1 on each side.
        EXPECT_EQ(BoxOwners(world, UnitCube(a + Z * (spacing * 0.5f))), (std::vector<int>{}));
        // A ray from the origin's neighbourhood reaches the far block.
        const Vector3 start{0, 5, 0};
        // The direction is the whole offset to the far block, up to millions of units long, and
        // the ray crosses a vast empty stretch on the way. It passes over the block at the origin.
        EXPECT_EQ(RayOwner(world, {start, a - start}), 0);
    }
}

// --- agreement with brute force ---------------------------------------------

TEST(PhysicsWorldCrossCheck, AgreesWithBruteForceThroughMovesAndRemoves) {
    struct Run {
        std::string name;
        std::uint64_t seed;
        Vector3 offset;
    };
    // In the second run coordinates reach 12000, where neighbouring floats are 2^-10, about 0.001,
    // apart, so agreement is also tested under much coarser rounding.
    const std::vector<Run> runs = {
        {"nearOrigin", 2024, {0, 0, 0}},
        {"awayFromOrigin", 77, {5000, -3000, 12000}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        CrossCheck check(run.seed, run.offset);
        check.Populate(260);
        for (int i = 0; i < 3000; ++i) check.Step(i);
        std::string report;
        // Joins all recorded differences into one message, so a single failure shows them together
        // instead of stopping at the first.
        for (const std::string& line : check.mismatches) report += line + "\n";
        EXPECT_TRUE(check.mismatches.empty()) << report;
        // The run must have exercised the interesting answers, not only misses.
        EXPECT_GT(check.rayHits, 500);
        // Two worlds that find nothing agree trivially, so a run with few hits or overlaps counts
        // as a failure even when there is no mismatch. Changing the seed, the offset or the number
        // of steps can affect these counts.
        EXPECT_GT(check.overlapsFound, 500);
    }
}

}  // namespace
}  // namespace Platform
