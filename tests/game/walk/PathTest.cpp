// Walking paths: the local shape of every edge kind, its placement in the
// world by the node, and the fallback when no edge is closest.

#include "game/walk/CenterPoint.h"
#include "game/walk/PathPoint.h"
#include "game/walk/WalkTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Platform;
using Plenara::CenterPoint;
using Plenara::CurveDirection;
using Plenara::CurveType;
using Plenara::PathPoint;
using WalkTest::Near;

namespace {

// A vector written in the walker's frame: along the walking axis f, the
// face's up u and the walker's right r.
struct Frame3 {
    // The order f, u, r gives the brace lists in SHAPES their meaning: {0.5f, -0.5f, 0} is half a
    // unit ahead and half a unit down. The zero defaults allow the empty {} entries.
    float f = 0, u = 0, r = 0;
};

// One row for each edge of a node. With these axes a single table of shapes in the walker's frame
// serves all four edges.
struct EdgeFrame {
    CurveDirection edge;
    Vector3 f;  // local walking axis
    Vector3 r;  // f turned a quarter clockwise seen from above
};

const EdgeFrame EDGES[] = {
    {CurveDirection::forward, {0, 0, 1}, {1, 0, 0}},
    {CurveDirection::right, {1, 0, 0}, {0, 0, -1}},
    {CurveDirection::back, {0, 0, -1}, {-1, 0, 0}},
    {CurveDirection::left, {-1, 0, 0}, {0, 0, 1}},
};

// Turns walker coordinates into the node's local ones. Over the right edge, where f is +x and r is
// -z, {0.5f, -0.5f, 0.5f} becomes (0.5, -0.5, -0.5).
Vector3 Local(const EdgeFrame& e, const Frame3& v) { return v.f * e.f + v.u * Math::Up + v.r * e.r; }

// What a path must look like at its two ends, before the node places it in the world. Direction
// and probe are kept apart because straight stairs face level but probe along the slope. Lengths
// matter too: a flat edge keeps the half-length direction it was given, while an arc's directions
// have length one.
struct ShapeCase {
    CurveType curve;
    std::size_t count;
    Frame3 firstDirection;
    Frame3 lastPosition;
    Frame3 lastNormal;
    Frame3 lastDirection;
    Frame3 lastProbe;
};

// One over the square root of two, the share of each axis in a unit vector that rises one for
// every one ahead.
constexpr float DIAGONAL = 0.70710678f;

// For the blocked kind only the count of 0 is compared; the rest of its row is never read. Left
// and right kinds mirror each other in r alone, so a change to one row normally needs the same
// change, with the sign turned, in its partner.
const ShapeCase SHAPES[] = {
    // kind, point count, first direction, then the last point: position, normal, direction, probe.
    {CurveType::normal, 1, {0.5f, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0.5f, 0, 0}, {0.5f, 0, 0}},
    {CurveType::convex, 11, {1, 0, 0}, {0.5f, -0.5f, 0}, {1, 0, 0}, {0, -1, 0}, {0, -1, 0}},
    {CurveType::concave, 11, {1, 0, 0}, {0.5f, 0.5f, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
    {CurveType::none, 0, {}, {}, {}, {}, {}},
    {CurveType::twistClockwise, 11, {1, 0, 0}, {2, -0.5f, 0.5f}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}},
    {CurveType::twistCounterClockwise, 11, {1, 0, 0}, {2, -0.5f, -0.5f}, {0, 0, -1}, {1, 0, 0}, {1, 0, 0}},
    {CurveType::stairsUpwards, 2, {0.5f, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0, 0}, {DIAGONAL, DIAGONAL, 0}},
    {CurveType::stairsDownwards, 2, {0.5f, 0, 0}, {1, -1, 0}, {0, 1, 0}, {0.5f, 0, 0}, {DIAGONAL, -DIAGONAL, 0}},
    {CurveType::stairsFromLeftSide, 3, {1, 0, 0}, {0.5f, -1, 0.5f}, {0, 1, 0}, {0, 0, 0.5f}, {0, 0, 0.5f}},
    {CurveType::stairsFromRightSide, 3, {1, 0, 0}, {0.5f, -1, -0.5f}, {0, 1, 0}, {0, 0, -0.5f}, {0, 0, -0.5f}},
    {CurveType::stairsFromCenterLeft, 2, {1, 0, 0}, {0, -0.5f, 0.5f}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}},
    {CurveType::stairsFromCenterRight, 2, {1, 0, 0}, {0, -0.5f, -0.5f}, {0, 1, 0}, {0, 0, -1}, {0, 0, -1}},
    {CurveType::stairsFromCenter, 2, {1, 0, 0}, {0.5f, -0.5f, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}},
    {CurveType::stairsFromCenterBackwards, 2, {1, 0, 0}, {-0.5f, -0.5f, 0}, {0, 1, 0}, {-1, 0, 0}, {-1, 0, 0}},
    {CurveType::stairsFromCenterUpwards, 2, {1, 0, 0}, {0.5f, 0.5f, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}},
};

// Where a node stands for one round of the shape test. The name is used only in the failure trace,
// and the angles are in degrees.
struct Placement {
    const char* name;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The two scaled rows repeat the position and angles of "turned about up" and "askew". Their
// expected paths are therefore the same, which shows that a node's scale must not stretch its
// path.
const Placement PLACEMENTS[] = {
    {"at the origin", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {"moved", {3, 1, -2}, {0, 0, 0}, {1, 1, 1}},
    {"turned about up", {-4, 2, 7}, {0, 90, 0}, {1, 1, 1}},
    {"on a wall", {0.5f, 3, 0}, {0, 0, 90}, {1, 1, 1}},
    {"on an underside", {2, -1.5f, 1}, {180, 0, 0}, {1, 1, 1}},
    {"askew", {1, 2, 3}, {30, 45, 60}, {1, 1, 1}},
    {"scaled by 2", {-4, 2, 7}, {0, 90, 0}, {2, 2, 2}},
    {"scaled unevenly", {1, 2, 3}, {30, 45, 60}, {1, 3, 0.5f}},
};

// The scale goes on afterwards because AddNode is given only a position and a rotation. The caller
// destroys the node's object when it is done with it.
CenterPoint* PlaceNode(Engine& engine, const Placement& p) {
    CenterPoint* node = WalkTest::AddNode(engine, "n", p.position, Math::Euler(p.euler));
    node->transform().SetLocalScale(p.scale);
    return node;
}

// Passing CurveDirection::none leaves all four edges blocked.
void SetOnlyEdge(CenterPoint& node, CurveDirection edge, CurveType curve) {
    // The other edges lead nowhere, so picking the wrong edge shows.
    node.forward = node.right = node.back = node.left = CurveType::none;
    switch (edge) {
        case CurveDirection::forward:
            node.forward = curve;
            break;
        case CurveDirection::right:
            node.right = curve;
            break;
        case CurveDirection::back:
            node.back = curve;
            break;
        case CurveDirection::left:
            node.left = curve;
            break;
        case CurveDirection::none:
            break;
    }
}

// Runs 8 placements by 4 edges by 15 kinds, 480 paths in all, and checks the count and both end
// points of each. The points between are left to the arc tests below.
TEST(PathShapes, EveryKindOverEveryEdgeOfEveryPlacement) {
    Engine engine;
    for (const Placement& p : PLACEMENTS) {
        CenterPoint* node = PlaceNode(engine, p);
        const Vector3 origin = p.position;
        // Built from the table and not read back from the node, so the expected values don't
        // depend on the node's own transform.
        const Quaternion turn = Math::Euler(p.euler);
        for (const EdgeFrame& e : EDGES) {
            for (const ShapeCase& s : SHAPES) {
                SCOPED_TRACE(std::string(p.name) + ", edge along local " + WalkTest::Show(e.f) + ", " +
                             std::string(Plenara::CurveTypeName(s.curve)));
                SetOnlyEdge(*node, e.edge, s.curve);
                // GetPath takes a world direction, so the edge's local axis is turned the same way
                // as the node before it is asked for.
                const std::vector<PathPoint> path = node->GetPath(turn * e.f);
                ASSERT_EQ(path.size(), s.count);
                // A blocked edge rightly gives no points, and front() or back() on an empty vector
                // is undefined.
                if (path.empty()) continue;
                const PathPoint& first = path.front();
                EXPECT_TRUE(Near(first.position, origin));
                EXPECT_TRUE(Near(first.normal, turn * Math::Up));
                EXPECT_TRUE(Near(first.direction(), turn * Local(e, s.firstDirection)));
                const PathPoint& last = path.back();
                // The local offset is turned and then moved, with no scale applied, even for the
                // scaled placements.
                EXPECT_TRUE(Near(last.position, origin + turn * Local(e, s.lastPosition)));
                EXPECT_TRUE(Near(last.normal, turn * Local(e, s.lastNormal)));
                EXPECT_TRUE(Near(last.direction(), turn * Local(e, s.lastDirection)));
                EXPECT_TRUE(Near(last.collidesForwardDirection, turn * Local(e, s.lastProbe)));
            }
        }
        // The next placement makes its own node, so this one is removed first.
        engine.Destroy(node->gameObject());
    }
}

// --- the arcs point by point ---------------------------------------------------------------

// The closed forms of the quarter arcs and twists, worked in double.
struct ArcPoint {
    Vector3 position, normal, direction;
};

// Gives point k of 0 to 10 for an edge straight ahead, where k / 10 of a quarter turn has been
// made. For convex at k = 5 the angle is 45 degrees and s and c are both 0.7071, so the position
// is 0.3536 ahead and 0.5 * 0.2929 = 0.1464 down.
ArcPoint ExpectedArc(CurveType curve, int k) {
    const double t = k / 10.0;
    const double theta = t * 3.14159265358979323846 / 2.0;
    const auto s = static_cast<float>(std::sin(theta));
    const auto c = static_cast<float>(std::cos(theta));
    const Vector3 f = Math::Forward, u = Math::Up, r = Math::Right;
    const auto tf = static_cast<float>(t);
    switch (curve) {
        case CurveType::convex:
            // A circle of radius 0.5 round a centre half a unit below the start. The normal points
            // away from that centre, and the direction is the tangent.
            return {0.5f * s * f - 0.5f * (1 - c) * u, s * f + c * u, c * f - s * u};
        case CurveType::concave:
            // The same circle with its centre half a unit above the start, so the normal points
            // towards it and the path climbs.
            return {0.5f * s * f + 0.5f * (1 - c) * u, -s * f + c * u, c * f + s * u};
        case CurveType::twistClockwise:
            // A screw of radius 0.5 round an axis half a unit below the start, moving 2 ahead over
            // the quarter turn. Taking off 0.5 * u makes k = 0 fall on the origin, and the facing
            // never turns.
            return {2 * tf * f + 0.5f * (c * u + s * r) - 0.5f * u, c * u + s * r, f};
        case CurveType::twistCounterClockwise:
            return {2 * tf * f + 0.5f * (c * u - s * r) - 0.5f * u, c * u - s * r, f};
        default:
            break;
    }
    // This records a failure without stopping the test, so a zero point still has to be returned.
    ADD_FAILURE() << "not an arc";
    return {};
}

TEST(PathShapes, ArcsAndTwistsFollowTheirClosedFormsAtEveryPoint) {
    for (CurveType curve :
         {CurveType::convex, CurveType::concave, CurveType::twistClockwise, CurveType::twistCounterClockwise}) {
        // CornerPoints needs no node. It takes the vector from the face's centre to its edge, here
        // half a unit ahead, and answers in local space.
        const std::vector<PathPoint> path = CenterPoint::CornerPoints({0, 0, 0.5f}, Math::Up, curve);
        ASSERT_EQ(path.size(), 11u);
        for (int k = 0; k <= 10; ++k) {
            SCOPED_TRACE(std::string(Plenara::CurveTypeName(curve)) + " k=" + std::to_string(k));
            const PathPoint& point = path[static_cast<std::size_t>(k)];
            const ArcPoint expected = ExpectedArc(curve, k);
            EXPECT_TRUE(Near(point.position, expected.position));
            EXPECT_TRUE(Near(point.normal, expected.normal));
            EXPECT_TRUE(Near(point.direction(), expected.direction));
            // On arcs and twists the probe is the facing itself; only straight stairs split the
            // two.
            EXPECT_TRUE(Near(point.collidesForwardDirection, expected.direction));
        }
    }
}

// Plain numbers that do not go through ExpectedArc, so a mistake in those formulas cannot hide one
// in the paths. The tolerance is 1e-4 because the literals are rounded.
TEST(PathShapes, ReferencePoints) {
    const std::vector<PathPoint> convex = CenterPoint::CornerPoints({0, 0, 0.5f}, Math::Up, CurveType::convex);
    ASSERT_EQ(convex.size(), 11u);
    EXPECT_TRUE(Near(convex[5].position, {0, -0.14645f, 0.35355f}, 1e-4f));
    EXPECT_TRUE(Near(convex[5].normal, {0, 0.70711f, 0.70711f}, 1e-4f));
    EXPECT_TRUE(Near(convex[5].direction(), {0, -0.70711f, 0.70711f}, 1e-4f));
    // Point 1 is 9 degrees round: sin 0.15643 and cos 0.98769 give 0.5 * 0.15643 = 0.078217 ahead
    // and 0.5 * 0.01231 = 0.00616 down.
    EXPECT_TRUE(Near(convex[1].position, {0, -0.0061558f, 0.078217f}, 1e-4f));
    EXPECT_TRUE(Near(convex[1].direction(), {0, -0.15643f, 0.98769f}, 1e-4f));

    const std::vector<PathPoint> twist = CenterPoint::CornerPoints({0, 0, 0.5f}, Math::Up, CurveType::twistClockwise);
    ASSERT_EQ(twist.size(), 11u);
    // The same 9 degrees, but now the 0.078217 goes to the side, and the way ahead is a tenth of
    // 2.
    EXPECT_TRUE(Near(twist[1].position, {0.078217f, -0.0061558f, 0.2f}, 1e-4f));
    EXPECT_TRUE(Near(twist[1].normal, {0.15643f, 0.98769f, 0}, 1e-4f));
    EXPECT_TRUE(Near(twist[1].direction(), {0, 0, 1}, 1e-4f));

    const auto fromLeft = CenterPoint::CornerPoints({0, 0, 0.5f}, Math::Up, CurveType::stairsFromLeftSide);
    const auto fromRight = CenterPoint::CornerPoints({0, 0, 0.5f}, Math::Up, CurveType::stairsFromRightSide);
    ASSERT_EQ(fromLeft.size(), 3u);
    ASSERT_EQ(fromRight.size(), 3u);
    // Coming from the left side the path ends to the walker's right, here +x, and from the right
    // side it ends to the left. Both go one down and half a unit ahead.
    EXPECT_TRUE(Near(fromLeft.back().position, {0.5f, -1, 0.5f}));
    EXPECT_TRUE(Near(fromRight.back().position, {-0.5f, -1, 0.5f}));
}

TEST(PathShapes, StraightStairsProbeAlongTheSlopeWhileFacingFlat) {
    struct Case {
        CurveType curve;
        // Used twice below: as the height of the last point and as the sign of the probe's
        // vertical part.
        float rise;
    };
    for (const Case c : {Case{CurveType::stairsUpwards, 1.0f}, Case{CurveType::stairsDownwards, -1.0f}}) {
        const std::vector<PathPoint> path = CenterPoint::CornerPoints({0, 0, 0.5f}, Math::Up, c.curve);
        ASSERT_EQ(path.size(), 2u);
        EXPECT_TRUE(Near(path[1].position, {0, c.rise, 1}));
        for (const PathPoint& point : path) {
            EXPECT_TRUE(Near(point.direction(), {0, 0, 0.5f}));
            // The probe has unit length while the facing keeps the 0.5 it was given. The tolerance
            // is wider because 0.70711 is a rounded value.
            EXPECT_TRUE(Near(point.collidesForwardDirection, {0, c.rise * 0.70711f, 0.70711f}, 1e-5f));
            EXPECT_TRUE(Near(point.normal, Math::Up));
        }
    }
}

TEST(PathShapes, AnUnnamedKindWalksLikeAFlatEdge) {
    // 99 matches no named kind. It must still give one walkable point, not the empty path of a
    // blocked edge.
    const auto unnamed = CenterPoint::CornerPoints({0.5f, 0, 0}, Math::Up, static_cast<CurveType>(99));
    const auto flat = CenterPoint::CornerPoints({0.5f, 0, 0}, Math::Up, CurveType::normal);
    ASSERT_EQ(unnamed.size(), 1u);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_TRUE(Near(unnamed[0].position, flat[0].position));
    EXPECT_TRUE(Near(unnamed[0].normal, flat[0].normal));
    EXPECT_TRUE(Near(unnamed[0].direction(), {0.5f, 0, 0}));
}

// --- placement in the world ----------------------------------------------------------------

TEST(PathWorldSpace, CopiesEveryVectorThroughTheNodeAndLeavesTheInputAlone) {
    Engine engine;
    CenterPoint* node = WalkTest::AddNode(engine, "n", {2, -1, 4}, Math::Euler(0, 0, 90));
    node->transform().SetLocalScale({3, 3, 3});
    // Upward stairs are used because their probe differs from their facing, so a copy that rebuilt
    // one from the other would show.
    const std::vector<PathPoint> local = CenterPoint::CornerPoints({0, 0, 0.5f}, Math::Up, CurveType::stairsUpwards);
    const std::vector<PathPoint> before = local;
    const std::vector<PathPoint> world = node->CornerPointsInWorldSpace(local);
    ASSERT_EQ(world.size(), local.size());
    const Quaternion q = node->transform().rotation();
    for (std::size_t i = 0; i < local.size(); ++i) {
        EXPECT_TRUE(Near(local[i].position, before[i].position));
        EXPECT_TRUE(Near(local[i].collidesForwardDirection, before[i].collidesForwardDirection));
        // The node's scale of 3 has no part in the expected position; only its rotation and place
        // do.
        EXPECT_TRUE(Near(world[i].position, Vector3{2, -1, 4} + q * local[i].position));
        EXPECT_TRUE(Near(world[i].normal, q * local[i].normal));
        EXPECT_TRUE(Near(world[i].direction(), q * local[i].direction()));
        // The probe keeps its own slope instead of following the facing.
        EXPECT_TRUE(Near(world[i].collidesForwardDirection, q * local[i].collidesForwardDirection));
    }
    EXPECT_TRUE(node->CornerPointsInWorldSpace({}).empty());
}

// A path is worked out from where the node stands when GetPath is called, so one taken earlier
// does not move along with the box.
TEST(PathWorldSpace, APathFollowsANodeThatMovesWithItsParent) {
    Engine engine;
    GameObject* box = engine.CreateObject("Box");
    CenterPoint* node = WalkTest::AddNode(engine, "Top", {0, 0.5f, 0}, Math::Identity(), &box->transform());
    node->forward = CurveType::convex;
    const auto before = node->GetPath(Math::Forward);
    box->transform().SetPosition({1, 0, 0});
    box->transform().SetRotation(Math::AngleAxis(90, Math::Up));
    const auto after = node->GetPath(Math::Right);  // the node's forward now looks along world right
    ASSERT_EQ(before.size(), 11u);
    ASSERT_EQ(after.size(), 11u);
    // The node is at (0, 0.5, 0), and a convex edge ends half a unit ahead and half a unit down.
    EXPECT_TRUE(Near(before.back().position, {0, 0, 0.5f}));
    EXPECT_TRUE(Near(after.front().position, {1, 0.5f, 0}));
    // From (1, 0.5, 0), half a unit ahead is now +x, which gives (1.5, 0, 0).
    EXPECT_TRUE(Near(after.back().position, {1.5f, 0, 0}));
}

// --- no closest edge -------------------------------------------------------------------------

TEST(PathFallback, NoClosestEdgeGivesOneZeroPointAndAnErrorLine) {
    Engine engine;
    CenterPoint* node = WalkTest::AddNode(engine, "n", {3, 1, -2});
    int calls = 0;
    // The first two directions lie exactly between two edges, and the third is at right angles to
    // all four, so none of them has a single closest edge.
    for (const Vector3& direction : {Vector3{1, 0, 1}, Vector3{-1, 0, 1}, Vector3{0, 1, 0}}) {
        SCOPED_TRACE(WalkTest::Show(direction));
        ++calls;
        const std::vector<PathPoint> path = node->GetPath(direction);
        ASSERT_EQ(path.size(), 1u);
        // Left at the world origin, not moved to the node.
        EXPECT_TRUE(Near(path[0].position, Math::Zero, 0.0f));
        EXPECT_TRUE(Near(path[0].normal, Math::Zero, 0.0f));
        EXPECT_TRUE(Near(path[0].direction(), Math::Zero, 0.0f));
        EXPECT_TRUE(Near(path[0].collidesForwardDirection, Math::Zero, 0.0f));
        const auto& lines = engine.log().Lines();
        // One new line for each call: the error is neither skipped nor repeated when the same node
        // fails again.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(calls));
        EXPECT_EQ(lines.back().text, "no direction found!");
        EXPECT_EQ(lines.back().level, LogLevel::Error);
    }
}

// Unlike a direction without a closest edge, a blocked one is an ordinary answer: no points at all
// and nothing logged. Callers can tell the two apart by the size, 0 against 1.
TEST(PathFallback, ABlockedEdgeGivesAnEmptyPathQuietly) {
    Engine engine;
    CenterPoint* node = WalkTest::AddNode(engine, "n", {3, 1, -2});
    node->left = CurveType::none;
    EXPECT_TRUE(node->GetPath(Math::Left).empty());
    EXPECT_TRUE(engine.log().Lines().empty());
}

// --- the point itself ----------------------------------------------------------------------

TEST(PathPointValue, SettingTheFacingAlsoAimsTheProbeButNotTheOtherWayRound) {
    PathPoint point;
    EXPECT_TRUE(Near(point.position, Math::Zero, 0.0f));
    EXPECT_TRUE(Near(point.direction(), Math::Zero, 0.0f));
    point.SetDirection({0, 0, 0.5f});
    EXPECT_TRUE(Near(point.collidesForwardDirection, {0, 0, 0.5f}, 0.0f));
    // Written on its own, the probe leaves the facing alone. A separate probe must therefore be
    // set after SetDirection, which would overwrite it, as the next call shows.
    point.collidesForwardDirection = {0, 1, 0};
    EXPECT_TRUE(Near(point.direction(), {0, 0, 0.5f}, 0.0f));
    point.SetDirection({1, 0, 0});
    EXPECT_TRUE(Near(point.collidesForwardDirection, {1, 0, 0}, 0.0f));

    point.position = {1, 0, 0};
    point.collidesForwardDirection = {0, 1, 0};
    // The turn comes before the move: (1, 0, 0) turned 90 degrees about up is (0, 0, -1), and
    // adding (0, 2, 0) gives (0, 2, -1). Directions are turned but not moved, and the probe lies
    // on the axis of the turn, so it stays as it was.
    const PathPoint moved = point.Transformed({0, 2, 0}, Math::AngleAxis(90, Math::Up));
    EXPECT_TRUE(Near(moved.position, {0, 2, -1}));
    EXPECT_TRUE(Near(moved.direction(), {0, 0, -1}));
    EXPECT_TRUE(Near(moved.collidesForwardDirection, {0, 1, 0}));
}

}  // namespace
