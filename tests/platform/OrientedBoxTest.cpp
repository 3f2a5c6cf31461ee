/*
 * Checks ray hits, overlaps, world bounds and axes of turned boxes in two ways: tables of
 * hand-worked cases, and random boxes whose answers are built separately from their own geometry.
 * The tables run again under several rigid placements, which must not change an answer. MakeFrame
 * turns a box into a centre, three axes and half extents; the random tests build their points from
 * that frame and pass it to the queries directly. Touching counts as contact throughout, while a
 * gap of 0.001 does not. A ray that starts inside a box hits nothing.
 */
#include "platform/physics/OrientedBox.h"

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Platform {
namespace {

using PhysicsTest::TestRandom;
using PhysicsTest::UnitCube;

// Both the sine and cosine of 45 degrees and half the diagonal of a unit square. A unit cube
// turned 45 degrees about up therefore reaches this far, about 0.7071, along x and z instead of
// 0.5.
const float ROOT_HALF = std::sqrt(0.5f);
const Vector3 X{1.0f, 0.0f, 0.0f};
const Vector3 Y{0.0f, 1.0f, 0.0f};
const Vector3 Z{0.0f, 0.0f, 1.0f};

// Rigid placements under which the cases below must keep their answers: quarter
// turns map the cube at 0..1 onto itself, and offsets move the arithmetic to where
// float rounding is coarser.
struct Placement {
    std::string name;
    Quaternion cubeRotation;
    Vector3 offset;
};

// The rays are shifted with the cube but not turned with it, so only turns that map the cube onto
// itself may be added here. At the far offset neighbouring floats are about 4e-6 apart, against
// about 1e-7 near 1.
std::vector<Placement> GridPlacements() {
    return {
        {"identity", Math::Identity(), Math::Zero},
        {"quarterTurnY", Math::Euler(0.0f, 90.0f, 0.0f), Math::Zero},
        {"halfTurnX", Math::Euler(180.0f, 0.0f, 0.0f), Math::Zero},
        {"twoQuarterTurns", Math::Euler(90.0f, 0.0f, 90.0f), Math::Zero},
        {"farAway", Math::Euler(0.0f, 270.0f, 0.0f), Vector3{37.0f, -12.0f, 54.0f}},
    };
}

// --- rays ------------------------------------------------------------------

struct RayCase {
    std::string name;
    Vector3 origin;
    Vector3 direction;  // normalised by the test
    float maxDistance;
    bool hits;
    // Read only when the ray hits; a miss leaves it at 0 and the normals empty.
    float distance;
    std::vector<Vector3> normals;  // any of these is right (edges and corners)
};

// Against the unit cube spanning 0..1 on every axis.
std::vector<RayCase> CubeRayCases() {
    const float inf = std::numeric_limits<float>::infinity();
    // The names come in pairs that pin each limit from both sides. From (2, 0, 1) along (-1, 1, 0)
    // the ray meets the cube only at its corner (1, 1, 1), after the square root of 2; moved to z
    // 1.001 it misses. A start on a face is a hit at distance 0 whichever way the ray points, but
    // a start 0.01 below the face is inside and hits nothing. The greatest distance is included: 1
    // reaches the face, 0.999 does not.
    return {
        {"faceCentre", {-1, 0.5f, 0.5f}, X, 10, true, 1, {-X}},
        {"faceFromAbove", {0.5f, 3, 0.5f}, -Y, inf, true, 2, {Y}},
        {"alongTopFace", {-1, 1, 0.5f}, X, 10, true, 1, {-X}},
        {"alongEdgeLine", {-1, 1, 1}, X, 10, true, 1, {-X}},
        {"onlyThroughCorner", {2, 0, 1}, {-1, 1, 0}, 10, true, std::sqrt(2.0f), {X}},
        {"diagonalInFacePlane", {-1, 1, -1}, {1, 0, 1}, 10, true, std::sqrt(2.0f), {-X, -Z}},
        {"justAboveEdge", {-1, 1.001f, 0.5f}, X, 10, false, 0, {}},
        {"justBesideCorner", {2, 0, 1.001f}, {-1, 1, 0}, 10, false, 0, {}},
        {"startsOnFaceInwards", {0, 0.5f, 0.5f}, X, 10, true, 0, {-X}},
        {"startsOnFaceOutwards", {1, 0.5f, 0.5f}, X, 10, true, 0, {X}},
        {"startsOnEdgeInwards", {0, 0, 0.5f}, {1, 1, 0}, 10, true, 0, {-X, -Y}},
        {"startsInside", {0.5f, 0.5f, 0.5f}, X, 10, false, 0, {}},
        {"startsJustInsideFace", {0.5f, 0.99f, 0.5f}, Y, 10, false, 0, {}},
        {"pointsAway", {-1, 0.5f, 0.5f}, -X, 10, false, 0, {}},
        {"endsExactlyAtFace", {-1, 0.5f, 0.5f}, X, 1, true, 1, {-X}},
        {"endsJustShort", {-1, 0.5f, 0.5f}, X, 0.999f, false, 0, {}},
    };
}

bool MatchesOneOf(const Vector3& normal, const std::vector<Vector3>& allowed) {
    for (const Vector3& n : allowed) {
        // An empty list matches nothing, so a case that hits needs at least one normal.
        if (glm::length(normal - n) < 1e-5f) return true;
    }
    return false;
}

TEST(OrientedBoxRay, GridContactsAreExactInEveryPlacement) {
    for (const Placement& placement : GridPlacements()) {
        // The centre sits at 0.5 on each axis because the cases are written for a cube spanning 0
        // to 1, not one around the origin.
        const OrientedBox cube = UnitCube(Vector3{0.5f, 0.5f, 0.5f} + placement.offset, placement.cubeRotation);
        for (const RayCase& c : CubeRayCases()) {
            SCOPED_TRACE(placement.name + " / " + c.name);
            const Vector3 origin = c.origin + placement.offset;
            const Vector3 direction = glm::normalize(c.direction);
            RayBoxHit hit;
            const bool hits = RaycastBox(cube, origin, direction, c.maxDistance, hit);
            ASSERT_EQ(hits, c.hits);
            // A missing ray has no distance or normal to compare.
            if (!hits) continue;
            EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
            EXPECT_TRUE(MatchesOneOf(hit.normal, c.normals))
                << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
        }
    }
}

TEST(OrientedBoxRay, FortyFiveDegreeBoxHitsEdgeAndFacesWhereTheyAre) {
    // Turned 45 degrees about up, the cube's vertical edge points along +x.
    const OrientedBox box = UnitCube(Math::Zero, Math::AngleAxis(45.0f, Math::Up));
    RayBoxHit hit;

    ASSERT_TRUE(RaycastBox(box, {3, 0, 0}, -X, 10, hit));
    EXPECT_NEAR(hit.distance, 3.0f - ROOT_HALF, 1e-6f);
    // At the edge two faces are met at once and either normal is right. They share x and differ
    // only in the sign of z, so z is not checked.
    EXPECT_NEAR(hit.normal.x, ROOT_HALF, 1e-6f);
    EXPECT_NEAR(hit.normal.y, 0.0f, 1e-6f);

    // Off the edge the ray enters the face whose outward normal leans towards +z.
    ASSERT_TRUE(RaycastBox(box, {3, 0.3f, 0.2f}, -X, 10, hit));
    // That face is the plane where x plus z is 0.7071. At z 0.2 the ray meets it at x 0.5071, so
    // it has travelled 2.4929 from x 3.
    EXPECT_NEAR(hit.distance, 3.0f - (ROOT_HALF - 0.2f), 1e-5f);
    EXPECT_NEAR(hit.normal.x, ROOT_HALF, 1e-6f);
    EXPECT_NEAR(hit.normal.z, ROOT_HALF, 1e-6f);

    // The top end of that edge still belongs to the box; a hair above does not.
    ASSERT_TRUE(RaycastBox(box, {3, 0.5f, 0}, -X, 10, hit));
    EXPECT_NEAR(hit.distance, 3.0f - ROOT_HALF, 1e-5f);
    EXPECT_FALSE(RaycastBox(box, {3, 0.501f, 0}, -X, 10, hit));
}

struct RandomBox {
    OrientedBox box;
    // Built from the box, so it must be made again whenever the box changes.
    BoxFrame frame;
};

RandomBox MakeRandomBox(TestRandom& random) {
    RandomBox r;
    r.box.center = random.InBox(-20.0f, 20.0f);
    r.box.rotation = random.Rotation();
    // Half extents stay at 0.1 or more, so no box is flat and each face has a clear normal.
    r.box.halfExtents = {random.Range(0.1f, 2.0f), random.Range(0.1f, 2.0f), random.Range(0.1f, 2.0f)};
    r.frame = MakeFrame(r.box);
    return r;
}

// A point on a random face of the box and that face's outward normal.
void RandomFacePoint(TestRandom& random, const BoxFrame& frame, Vector3& point, Vector3& normal) {
    const int axis = random.Int(0, 2);
    const float side = random.Chance(0.5f) ? 1.0f : -1.0f;
    // Coordinates here are in units of the half extents, so -1 to 1 spans the box. Pinning one of
    // them to 1 or -1 puts the point on a face: axis 1 with side -1 and a half extent of 2 lies 2
    // below the centre along axes[1].
    Vector3 local{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    local[axis] = side;
    point = frame.center;
    for (int i = 0; i < 3; ++i) point += frame.axes[i] * (local[i] * frame.halfExtents[i]);
    normal = frame.axes[axis] * side;
}

TEST(OrientedBoxRay, ArbitraryRotationsEnterExactlyAtTheAimedFacePoint) {
    TestRandom random(1234);
    for (int i = 0; i < 2000; ++i) {
        const RandomBox r = MakeRandomBox(random);
        Vector3 point;
        Vector3 normal;
        RandomFacePoint(random, r.frame, point, normal);
        Vector3 direction = random.Direction();
        // The ray has to run into the face, not along it, because errors in the distance grow as
        // it flattens: about five times at a slope of 0.2. Taking away twice the normal turns it
        // round; a dot product of 0.5 becomes -1.5, or about -0.87 once normalised.
        if (Math::Dot(direction, normal) > -0.2f) direction = glm::normalize(direction - normal * 2.0f);
        if (Math::Dot(direction, normal) > -0.2f) continue;
        const float distance = random.Range(0.5f, 10.0f);
        RayBoxHit hit;
        // Stepping back against the direction stays on the outer side of the face plane, and so
        // outside the box. The aimed point is therefore the first contact, and the reach of 20
        // covers the longest step of 10.
        ASSERT_TRUE(RaycastBox(r.frame, point - direction * distance, direction, 20.0f, hit)) << i;
        EXPECT_NEAR(hit.distance, distance, 1e-4f) << i;
        EXPECT_LT(glm::length(hit.normal - normal), 1e-4f) << i;
    }
}

TEST(OrientedBoxRay, ArbitraryRotationsMissFromOutsideFacesAndFromInside) {
    TestRandom random(99);
    for (int i = 0; i < 2000; ++i) {
        const RandomBox r = MakeRandomBox(random);
        Vector3 point;
        Vector3 normal;
        RandomFacePoint(random, r.frame, point, normal);
        Vector3 away = random.Direction();
        // Makes the direction leave the face plane. One that heads straight in, with a dot product
        // of -1, is turned to head straight out.
        if (Math::Dot(away, normal) < 0.05f) away = glm::normalize(away + normal * 2.0f);
        RayBoxHit hit;
        // Beyond a face plane and moving away from it, the box is out of reach.
        EXPECT_FALSE(RaycastBox(r.frame, point + normal * random.Range(0.01f, 3.0f), away, 100.0f, hit)) << i;
        Vector3 inside = r.frame.center;
        for (int k = 0; k < 3; ++k) {
            // Keeps a tenth of each half extent clear of the faces, since a start on a face counts
            // as a hit at distance 0.
            inside += r.frame.axes[k] * (random.Range(-0.9f, 0.9f) * r.frame.halfExtents[k]);
        }
        EXPECT_FALSE(RaycastBox(r.frame, inside, random.Direction(), 100.0f, hit)) << i;
    }
}

// --- box against box and sphere against box --------------------------------

struct PairCase {
    std::string name;
    OrientedBox a;
    OrientedBox b;
    bool overlaps;
};

// Takes the half extents before the rotation, the other way round from OrientedBox itself, so that
// unturned boxes can leave the rotation out.
OrientedBox Box(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation = Math::Identity()) {
    return OrientedBox{center, rotation, halfExtents};
}

std::vector<PairCase> BoxPairCases() {
    const Vector3 half{0.5f, 0.5f, 0.5f};
    const Vector3 node{0.1f, 0.1f, 0.1f};
    const Quaternion turnY = Math::AngleAxis(45.0f, Math::Up);
    const Quaternion turnZ = Math::AngleAxis(45.0f, Math::Forward);
    const Quaternion turnX = Math::AngleAxis(45.0f, Math::Right);
    const Quaternion odd = Math::Euler(20.0f, 35.0f, 50.0f);
    // Three different half extents, so that an axis mixed up with another changes the answer. On a
    // cube it would go unnoticed.
    const Vector3 slab{0.5f, 0.3f, 0.7f};
    // Each of the two crossed cubes turns an edge towards the other and reaches 0.7071, so they
    // meet with the centres twice that apart.
    const float edgeReach = std::sqrt(2.0f);
    // Touching cases leave no room for rounding, so any slack in the overlap test must absorb it
    // and still stay below the gaps of 0.001. The small probe touches the top face at 0.5 plus
    // 0.1. Equally turned slabs are moved along their own axes, where contact comes at 0.5 plus
    // 0.5 in x and 0.3 plus 0.3 in y.
    return {
        {"faceContact", Box(Math::Zero, half), Box({1, 0, 0}, half), true},
        {"faceGap", Box(Math::Zero, half), Box({1.001f, 0, 0}, half), false},
        {"edgeContact", Box(Math::Zero, half), Box({1, 1, 0}, half), true},
        {"edgeGap", Box(Math::Zero, half), Box({1, 1.001f, 0}, half), false},
        {"cornerContact", Box(Math::Zero, half), Box({1, 1, 1}, half), true},
        {"cornerGap", Box(Math::Zero, half), Box({1, 1, 1.001f}, half), false},
        {"nodeProbeInFace", Box(Math::Zero, half), Box({0, 0.5f, 0}, node), true},
        {"nodeProbeOnFace", Box(Math::Zero, half), Box({0, 0.6f, 0}, node), true},
        {"nodeProbeAboveFace", Box(Math::Zero, half), Box({0, 0.602f, 0}, node), false},
        {"contained", Box(Math::Zero, half), Box({0.1f, -0.2f, 0.1f}, node), true},
        {"turnedEdgeOnFace", Box(Math::Zero, half), Box({0.5f + ROOT_HALF, 0, 0}, half, turnY), true},
        {"turnedEdgeOffFace", Box(Math::Zero, half), Box({0.501f + ROOT_HALF, 0, 0}, half, turnY), false},
        // Only the cross product of the two edges can separate these.
        {"crossedEdgesTouch", Box(Math::Zero, half, turnZ), Box({0, edgeReach, 0}, half, turnX), true},
        {"crossedEdgesApart", Box(Math::Zero, half, turnZ), Box({0, edgeReach + 1e-3f, 0}, half, turnX), false},
        // Equally turned boxes have parallel edges, whose cross products vanish.
        {"parallelFacesTouch", Box(Math::Zero, slab, odd), Box(odd * Vector3{1, 0, 0}, slab, odd), true},
        {"parallelFacesApart", Box(Math::Zero, slab, odd), Box(odd * Vector3{1.001f, 0, 0}, slab, odd), false},
        {"parallelEdgesTouch", Box(Math::Zero, slab, odd), Box(odd * Vector3{1, 0.6f, 0}, slab, odd), true},
        {"parallelEdgesApart", Box(Math::Zero, slab, odd), Box(odd * Vector3{1, 0.601f, 0}, slab, odd), false},
    };
}

// Moves both shapes rigidly; contact and separation must not depend on it.
struct RigidMotion {
    std::string name;
    Quaternion rotation;
    Vector3 offset;
    Vector3 Point(const Vector3& p) const { return rotation * p + offset; }
    OrientedBox Apply(const OrientedBox& box) const {
        // The motion multiplies from the left so that it acts after the box's own turn; the other
        // order would turn the box about its own axes instead. Half extents are measured along
        // those axes and do not change.
        return OrientedBox{Point(box.center), rotation * box.rotation, box.halfExtents};
    }
};

std::vector<RigidMotion> RigidMotions() {
    return {
        {"none", Math::Identity(), Math::Zero},
        {"gridOffset", Math::Euler(0.0f, 90.0f, 0.0f), Vector3{12.0f, 3.0f, -7.0f}},
        {"arbitrary", Math::Euler(30.0f, 45.0f, 60.0f), Vector3{10.0f, -5.0f, 20.0f}},
    };
}

TEST(OrientedBoxOverlap, BoxPairsTouchOrSeparateInEveryPlacement) {
    for (const RigidMotion& motion : RigidMotions()) {
        for (const PairCase& c : BoxPairCases()) {
            SCOPED_TRACE(motion.name + " / " + c.name);
            const OrientedBox a = motion.Apply(c.a);
            const OrientedBox b = motion.Apply(c.b);
            EXPECT_EQ(BoxesOverlap(a, b), c.overlaps);
            // Overlap must not depend on which box comes first.
            EXPECT_EQ(BoxesOverlap(b, a), c.overlaps);
        }
    }
}

bool StrictlyInside(const BoxFrame& frame, const Vector3& point) {
    for (int k = 0; k < 3; ++k) {
        const float local = Math::Dot(point - frame.center, frame.axes[k]);
        // The margin keeps points on or near the surface out, so a true result proves an overlap
        // despite rounding. A false one proves nothing, and the caller draws nothing from it.
        if (std::fabs(local) >= frame.halfExtents[k] * 0.999f) return false;
    }
    return true;
}

TEST(OrientedBoxOverlap, RandomPairsAgreeWithSharedPointsAndSeparatingPlanes) {
    TestRandom random(7);
    int sharedPointPairs = 0;
    for (int i = 0; i < 3000; ++i) {
        const RandomBox a = MakeRandomBox(random);
        RandomBox b = MakeRandomBox(random);
        // Put b near a so that both answers come up often.
        b.box.center = a.box.center + random.InBox(-3.0f, 3.0f);
        b.frame = MakeFrame(b.box);
        // A point of b strictly inside a proves the overlap.
        Vector3 sample = b.frame.center;
        for (int k = 0; k < 3; ++k) sample += b.frame.axes[k] * (random.Range(-1, 1) * b.frame.halfExtents[k]);
        if (StrictlyInside(a.frame, sample)) {
            ++sharedPointPairs;
            EXPECT_TRUE(BoxesOverlap(a.frame, b.frame)) << i;
        }
        // Pushed apart along any direction by more than their reaches, they separate.
        const Vector3 n = random.Direction();
        // Half the width of the box's shadow along n. For an unturned unit cube and n at 45
        // degrees between x and y it is 0.5 times 0.7071, twice, which is 0.7071.
        const auto reach = [&n](const BoxFrame& f) {
            float r = 0.0f;
            for (int k = 0; k < 3; ++k) r += std::fabs(Math::Dot(f.axes[k], n)) * f.halfExtents[k];
            return r;
        };
        BoxFrame apart = b.frame;
        // The box keeps its turn and gets a new centre along n. With the centres further apart
        // than both reaches together, a plane across n fits into the gap of 0.001.
        apart.center = a.frame.center + n * (reach(a.frame) + reach(b.frame) + 1e-3f);
        EXPECT_FALSE(BoxesOverlap(a.frame, apart)) << i;
    }
    // Without this count the overlap half of the test could pass by hardly ever running.
    EXPECT_GT(sharedPointPairs, 100);
}

struct SphereCase {
    std::string name;
    OrientedBox box;
    Vector3 center;
    float radius;
    bool overlaps;
};

std::vector<SphereCase> SphereCases() {
    const OrientedBox cube = UnitCube(Math::Zero);
    const OrientedBox turned = UnitCube(Math::Zero, Math::AngleAxis(45.0f, Math::Up));
    // Moving by this much in both x and y puts the centre 0.25 from the edge, since 0.1768 on two
    // axes makes 0.25 along the diagonal.
    const float d = 0.25f * ROOT_HALF;
    // The same idea on three axes: 0.25 divided by the square root of 3 on each is 0.25 from the
    // corner in a straight line.
    const Vector3 corner = Vector3{0.5f, 0.5f, 0.5f} + Vector3{0.25f, 0.25f, 0.25f} / std::sqrt(3.0f);
    // Each touching sphere is followed by one with a radius 0.001 smaller. A radius of 0 is a
    // point and may still overlap, even on a face; a negative radius overlaps nothing, even at the
    // centre of the box.
    return {
        {"touchesFace", cube, {0.75f, 0, 0}, 0.25f, true},
        {"shortOfFace", cube, {0.75f, 0, 0}, 0.249f, false},
        {"touchesEdge", cube, {0.5f + d, 0.5f + d, 0}, 0.25f, true},
        {"shortOfEdge", cube, {0.5f + d, 0.5f + d, 0}, 0.249f, false},
        {"touchesCorner", cube, corner, 0.25f, true},
        {"shortOfCorner", cube, corner, 0.249f, false},
        {"pointInside", cube, {0.2f, 0, 0}, 0.0f, true},
        {"pointOnFace", cube, {0.5f, 0.1f, 0}, 0.0f, true},
        {"turnedEdgeTouch", turned, {ROOT_HALF + 0.25f, 0, 0}, 0.25f, true},
        {"turnedEdgeShort", turned, {ROOT_HALF + 0.25f, 0, 0}, 0.249f, false},
        {"negativeRadius", cube, Math::Zero, -1.0f, false},
    };
}

TEST(OrientedBoxOverlap, SpheresTouchOrMissInEveryPlacement) {
    for (const RigidMotion& motion : RigidMotions()) {
        for (const SphereCase& c : SphereCases()) {
            SCOPED_TRACE(motion.name + " / " + c.name);
            // A rigid motion keeps lengths, so the centre moves with the box and the radius stays.
            EXPECT_EQ(SphereOverlapsBox(motion.Point(c.center), c.radius, motion.Apply(c.box)), c.overlaps);
        }
    }
}

// --- bounds ----------------------------------------------------------------

TEST(OrientedBoxBounds, EncloseEveryCornerTightly) {
    // Turning about up widens x and z from 0.5 to 0.7071 and leaves y alone. The uneven centre
    // shows up any axis that is swapped.
    const Bounds3 turned = WorldBounds(UnitCube({1, 2, 3}, Math::AngleAxis(45.0f, Math::Up)));
    EXPECT_NEAR(turned.max.x - 1.0f, ROOT_HALF, 1e-6f);
    EXPECT_NEAR(turned.max.y - 2.0f, 0.5f, 1e-6f);
    EXPECT_NEAR(3.0f - turned.min.z, ROOT_HALF, 1e-6f);

    TestRandom random(5);
    for (int i = 0; i < 200; ++i) {
        const RandomBox r = MakeRandomBox(random);
        const Bounds3 bounds = WorldBounds(r.frame);
        // Starts inverted, with lo above and hi below any corner, so the first corner replaces
        // both.
        Vector3 lo{1e30f, 1e30f, 1e30f};
        Vector3 hi = -lo;
        for (int c = 0; c < 8; ++c) {
            Vector3 p = r.frame.center;
            for (int k = 0; k < 3; ++k) {
                // The three bits of c choose the side on each axis. For c equal to 5, axes 0 and 2
                // take the plus side and axis 1 the minus side, and the eight values visit the
                // eight corners.
                const float side = (c >> k) & 1 ? 1.0f : -1.0f;
                p += r.frame.axes[k] * (side * r.frame.halfExtents[k]);
            }
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Compared for equality within rounding, not just for containment, so bounds that are too
        // loose fail as well.
        EXPECT_LT(glm::length(lo - bounds.min), 1e-4f) << i;
        EXPECT_LT(glm::length(hi - bounds.max), 1e-4f) << i;
    }
}

TEST(OrientedBoxFrame, QuarterTurnsSnapToExactAxesAndOthersStayUnit) {
    const BoxFrame snapped = MakeFrame(UnitCube(Math::Zero, Math::Euler(90.0f, 180.0f, 270.0f)));
    for (const Vector3& axis : snapped.axes) {
        for (int k = 0; k < 3; ++k) {
            // Compared without a tolerance on purpose. The sine and cosine of a quarter turn leave
            // tiny remainders in float, and the frame has to clear them for exact axes.
            EXPECT_TRUE(axis[k] == 0.0f || axis[k] == 1.0f || axis[k] == -1.0f) << axis[k];
        }
    }
    // A rotation given unnormalised still yields unit axes.
    const BoxFrame scaled = MakeFrame(UnitCube(Math::Zero, Math::AngleAxis(30.0f, Math::Up) * 3.0f));
    EXPECT_NEAR(glm::length(scaled.axes[0]), 1.0f, 1e-6f);
    // Turning x by 30 degrees about up gives a z of minus one half. The factor of 3 on the
    // rotation must leave no trace in this direction or in the length.
    EXPECT_NEAR(scaled.axes[0].z, -0.5f, 1e-6f);
}

}  // namespace
}  // namespace Platform
