/*
 * Pins down the handedness, the Euler order and the edge-case results of the math functions.
 * Tables feed vectors, rotations or scalars to a function and compare the outcome with worked
 * values or with a property it must have. Rotations are compared by what they do to the three
 * axes, through SameRotation, which builds on VectorNear. Both use EPS unless a test passes its
 * own tolerance.
 */
#include "platform/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <vector>

using namespace Platform;

namespace {

constexpr float EPS = 1e-4f;

::testing::AssertionResult VectorNear(const Vector3& actual, const Vector3& expected, float eps = EPS) {
    if (Math::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    // Returning the message along with the verdict lets a failed EXPECT_TRUE print both vectors
    // instead of just "false".
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Two quaternions are the same rotation when they move every axis alike;
// q and -q count as equal, which comparing components would miss.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float eps = EPS) {
    // Where the three axes go determines a rotation completely. The first axis that differs ends
    // the loop, and its message is the one reported.
    for (const Vector3& axis : {Math::Right, Math::Up, Math::Forward}) {
        const auto result = VectorNear(a * axis, b * axis, eps);
        if (!result) return result;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// --- conventions -------------------------------------------------------------

struct TurnCase {
    // Also becomes the test's name below, so it must be unique in the table and contain only
    // letters, digits or underscores.
    const char* name;
    Quaternion rotation;
    Vector3 input;
    Vector3 expected;
};

// GoogleTest finds this by argument type and uses it to show a failing case by name instead of
// dumping its bytes.
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class MathConventionTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(MathConventionTest, TurnsAsTheWorldIsDefined) {
    const TurnCase c = GetParam();
    EXPECT_TRUE(VectorNear(Math::Rotate(c.rotation, c.input), c.expected));
}

// Each Euler case tells two orders apart. With pitch first, forward goes down and the yaw about
// the vertical leaves it there; with yaw first it would go right, and the pitch about that axis
// would leave it at right.
INSTANTIATE_TEST_SUITE_P(
    Table, MathConventionTest,
    ::testing::Values(
        TurnCase{"YawRightTurnsForwardToRight", Math::AngleAxis(90.0f, Math::Up), Math::Forward, Math::Right},
        TurnCase{"YawLeftTurnsForwardToLeft", Math::AngleAxis(-90.0f, Math::Up), Math::Forward, Math::Left},
        TurnCase{"YawHalfTurn", Math::AngleAxis(180.0f, Math::Up), Math::Forward, Math::Back},
        TurnCase{"PitchTurnsForwardDown", Math::AngleAxis(90.0f, Math::Right), Math::Forward, Math::Down},
        TurnCase{"PitchTurnsUpForward", Math::AngleAxis(90.0f, Math::Right), Math::Up, Math::Forward},
        TurnCase{"RollTurnsRightUp", Math::AngleAxis(90.0f, Math::Forward), Math::Right, Math::Up},
        TurnCase{"AxisNeedNotBeUnit", Math::AngleAxis(90.0f, Vector3(0.0f, 5.0f, 0.0f)), Math::Forward, Math::Right},
        TurnCase{"ZeroAxisIsNoTurn", Math::AngleAxis(90.0f, Math::Zero), Math::Forward, Math::Forward},
        // Euler applies z, then x, then y: each case below ends elsewhere
        // under any other order.
        TurnCase{"EulerPitchBeforeYaw", Math::Euler(90.0f, 90.0f, 0.0f), Math::Forward, Math::Down},
        TurnCase{"EulerRollBeforeYaw", Math::Euler(0.0f, 90.0f, 90.0f), Math::Right, Math::Up},
        TurnCase{"EulerRollBeforePitch", Math::Euler(90.0f, 0.0f, 90.0f), Math::Right, Math::Forward},
        TurnCase{"EulerYawOnly", Math::Euler(0.0f, 90.0f, 0.0f), Math::Forward, Math::Right}),
    [](const ::testing::TestParamInfo<TurnCase>& param) { return std::string(param.param.name); });

TEST(MathTest, CrossFollowsTheLeftHandedReading) {
    // Up (0, 1, 0) times forward (0, 0, 1) gives (1, 0, 0), which is right. The other two lines
    // are the cyclic shifts of this one; swapping the arguments would flip the sign.
    EXPECT_TRUE(VectorNear(Math::Cross(Math::Up, Math::Forward), Math::Right));
    EXPECT_TRUE(VectorNear(Math::Cross(Math::Forward, Math::Right), Math::Up));
    EXPECT_TRUE(VectorNear(Math::Cross(Math::Right, Math::Up), Math::Forward));
}

// --- Euler angles ------------------------------------------------------------

class MathEulerRoundTripTest : public ::testing::TestWithParam<Vector3> {};

TEST_P(MathEulerRoundTripTest, EulerAnglesRebuildTheSameRotation) {
    const Vector3 e = GetParam();
    const Quaternion q = Math::Euler(e);
    // In a quaternion product the rightmost factor acts first, so this spells out roll, then
    // pitch, then yaw.
    EXPECT_TRUE(SameRotation(
        q, Math::AngleAxis(e.y, Math::Up) * Math::AngleAxis(e.x, Math::Right) * Math::AngleAxis(e.z, Math::Forward)));

    // The angles need not equal the input: (120, 45, 10) is the same rotation as (60, 225, 190).
    // That is why ranges and the rebuilt rotation are checked, not the numbers themselves.
    const Vector3 back = Math::EulerAngles(q);
    for (float angle : {back.x, back.y, back.z}) {
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
    }
    // Pitch comes back in [-90, 90], wrapped into [0, 360).
    EXPECT_TRUE(back.x <= 90.0f + EPS || back.x >= 270.0f - EPS) << back.x;
    // Converting to angles and back in single precision, partly near gimbal lock, adds error,
    // hence the wider tolerance.
    EXPECT_TRUE(SameRotation(Math::Euler(back), q, 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(Table, MathEulerRoundTripTest,
                         ::testing::Values(Vector3(0.0f, 0.0f, 0.0f), Vector3(10.0f, 20.0f, 30.0f),
                                           Vector3(-45.0f, 170.0f, -100.0f), Vector3(60.0f, -30.0f, 250.0f),
                                           Vector3(120.0f, 45.0f, 10.0f), Vector3(45.0f, 400.0f, -30.0f),
                                           Vector3(180.0f, 0.0f, 0.0f), Vector3(0.0f, 180.0f, 180.0f),
                                           // At and near gimbal lock, where yaw and roll share an axis.
                                           Vector3(90.0f, 30.0f, 0.0f), Vector3(90.0f, 0.0f, 45.0f),
                                           Vector3(-90.0f, 30.0f, 45.0f), Vector3(89.9f, 10.0f, 20.0f),
                                           Vector3(-89.95f, 200.0f, 70.0f), Vector3(270.0f, 15.0f, 15.0f)));

// --- look and from-to --------------------------------------------------------

struct LookCase {
    Vector3 forward;
    Vector3 up;
};

class MathLookRotationTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(MathLookRotationTest, ForwardGoesAlongAndUpStaysInThePlane) {
    const LookCase c = GetParam();
    const Quaternion q = Math::LookRotation(c.forward, c.up);
    // The input may have any length, but a rotated unit axis stays unit length, so the expected
    // direction has to be normalized.
    const Vector3 f = Math::Normalized(c.forward);
    EXPECT_NEAR(glm::length(q), 1.0f, EPS);
    EXPECT_TRUE(VectorNear(q * Math::Forward, f));

    const Vector3 newUp = q * Math::Up;
    EXPECT_NEAR(Math::Dot(newUp, f), 0.0f, EPS);
    // Normal of the plane spanned by the look direction and the wanted up. The new up must have no
    // part along it, which rules out any roll.
    const Vector3 planeNormal = Math::Cross(f, c.up);
    if (Math::Magnitude(planeNormal) < 1e-3f) return;  // up along forward: no plane to keep
    EXPECT_NEAR(Math::Dot(newUp, Math::Normalized(planeNormal)), 0.0f, EPS);
    // An upside-down result would also lie in the plane; the positive sign excludes it. For
    // forward with up (0, 3, 4) the new up is (0, 1, 0) and the product is 3.
    EXPECT_GT(Math::Dot(newUp, c.up), 0.0f);
}

// The last two cases look straight along up and leave the test at the parallel check. The one with
// z of 0.01 is close to that, but its normal is about 0.01 long, so it is still checked in full.
INSTANTIATE_TEST_SUITE_P(Table, MathLookRotationTest,
                         ::testing::Values(LookCase{Math::Forward, Math::Up}, LookCase{Math::Right, Math::Up},
                                           LookCase{Math::Back, Math::Up},
                                           LookCase{Vector3(1.0f, 2.0f, 3.0f), Math::Up},
                                           LookCase{Vector3(0.0f, -1.0f, 0.01f), Math::Up},
                                           LookCase{Math::Forward, Vector3(1.0f, 1.0f, 0.0f)},
                                           LookCase{Math::Forward, Vector3(0.0f, 3.0f, 4.0f)},
                                           LookCase{Vector3(-2.0f, 0.5f, -1.0f), Math::Right},
                                           LookCase{Math::Up, Math::Up}, LookCase{Math::Down, Math::Up}));

TEST(MathTest, LookRotationOfNothingIsIdentity) {
    EXPECT_TRUE(SameRotation(Math::LookRotation(Math::Zero, Math::Up), Math::Identity()));
}

struct FromToCase {
    Vector3 from;
    Vector3 to;
};

class MathFromToRotationTest : public ::testing::TestWithParam<FromToCase> {};

TEST_P(MathFromToRotationTest, CarriesFromOntoToByTheShortestTurn) {
    const FromToCase c = GetParam();
    const Quaternion q = Math::FromToRotation(c.from, c.to);
    EXPECT_TRUE(VectorNear(q * Math::Normalized(c.from), Math::Normalized(c.to)));
    // Reaching the target is not enough, since an added spin about it would pass too. The total
    // turn must equal the angle between the vectors, which only the shortest one does.
    EXPECT_NEAR(Math::Angle(q, Math::Identity()), Math::Angle(c.from, c.to), 0.05f);
}

// For opposite vectors the axis is not unique: any perpendicular one gives a valid half turn, and
// both checks accept each of them.
INSTANTIATE_TEST_SUITE_P(Table, MathFromToRotationTest,
                         ::testing::Values(FromToCase{Math::Forward, Math::Right},
                                           FromToCase{Math::Up, Vector3(0.0f, 0.0f, 7.0f)},
                                           FromToCase{Vector3(1.0f, 2.0f, 3.0f), Vector3(-3.0f, 0.5f, 1.0f)},
                                           FromToCase{Math::Right, Math::Right}, FromToCase{Math::Forward, Math::Back},
                                           FromToCase{Math::Up, Math::Down},
                                           FromToCase{Vector3(1.0f, 1.0f, 0.0f), Vector3(-1.0f, -1.0f, 0.0f)}));

TEST(MathTest, FromToRotationWithAZeroVectorIsIdentity) {
    // A zero vector has no direction to turn from or to; the result must be a usable rotation, not
    // NaN.
    EXPECT_TRUE(SameRotation(Math::FromToRotation(Math::Zero, Math::Up), Math::Identity()));
    EXPECT_TRUE(SameRotation(Math::FromToRotation(Math::Up, Math::Zero), Math::Identity()));
}

// --- scalars -----------------------------------------------------------------

TEST(MathTest, RoundHalfEvenTable) {
    struct Case {
        float in;
        float out;
    };
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The values 0.49999997 and
    // 8388609 catch rounding done by adding 0.5 and flooring, because in float those sums round up
    // to 1 and 8388610.
    const std::vector<Case> cases{{0.5f, 0.0f},        {1.5f, 2.0f},
                                  {2.5f, 2.0f},        {3.5f, 4.0f},
                                  {-0.5f, -0.0f},      {-1.5f, -2.0f},
                                  {-2.5f, -2.0f},      {2.4999f, 2.0f},
                                  {2.5001f, 3.0f},     {-0.4f, -0.0f},
                                  {0.49999997f, 0.0f}, {7.0f, 7.0f},
                                  {-3.0f, -3.0f},      {8388609.0f, 8388609.0f}};
    for (const Case& c : cases) {
        const float r = Math::RoundHalfEven(c.in);
        // This comparison treats 0.0 and -0.0 as equal, so the sign bit needs its own check.
        EXPECT_EQ(r, c.out) << c.in;
        // Rounding never changes the sign, not even of a zero result.
        EXPECT_EQ(std::signbit(r), std::signbit(c.out)) << c.in;
        EXPECT_EQ(Math::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    EXPECT_TRUE(VectorNear(Math::RoundHalfEven(Vector3(0.5f, 1.5f, -2.5f)), Vector3(0.0f, 2.0f, -2.0f), 0.0f));
}

TEST(MathTest, LerpClampsAndLerpUnclampedExtrapolates) {
    struct Case {
        float t;
        float clamped;
        float unclamped;
    };
    // The range is 2 to 6, so t of 1.5 gives 2 + 4 * 1.5 = 8 unclamped and stops at 6 clamped; t
    // of -0.5 gives 0 and 2.
    for (const Case& c : {Case{0.0f, 2.0f, 2.0f}, Case{0.25f, 3.0f, 3.0f}, Case{1.0f, 6.0f, 6.0f},
                          Case{1.5f, 6.0f, 8.0f}, Case{-0.5f, 2.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(Math::Lerp(2.0f, 6.0f, c.t), c.clamped) << c.t;
        EXPECT_FLOAT_EQ(Math::LerpUnclamped(2.0f, 6.0f, c.t), c.unclamped) << c.t;
    }
    EXPECT_TRUE(VectorNear(Math::Lerp(Math::Zero, Math::One, 3.0f), Math::One));
    EXPECT_TRUE(VectorNear(Math::LerpUnclamped(Math::Zero, Math::One, 3.0f), Vector3(3.0f)));
}

TEST(MathTest, InverseLerpTable) {
    struct Case {
        float a;
        float b;
        float v;
        float expected;
    };
    // A reversed range works too: (2.5 - 10) / (0 - 10) = 0.75. When both ends are equal the
    // result is 0 for either value tried, instead of a division by zero.
    for (const Case& c :
         {Case{0.0f, 10.0f, 5.0f, 0.5f}, Case{0.0f, 10.0f, -5.0f, 0.0f}, Case{0.0f, 10.0f, 15.0f, 1.0f},
          Case{10.0f, 0.0f, 2.5f, 0.75f}, Case{3.0f, 3.0f, 3.0f, 0.0f}, Case{3.0f, 3.0f, 100.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(Math::InverseLerp(c.a, c.b, c.v), c.expected) << c.a << " " << c.b << " " << c.v;
    }
}

TEST(MathTest, DeltaAngleIsTheShortestSignedDifference) {
    struct Case {
        float current;
        float target;
        float expected;
    };
    // From 350 to 10 the plain difference is -340, and adding 360 gives 20. A half turn comes out
    // as +180 from either side, as the range excludes -180. The tiny negative case must stay in
    // range even though adding 360 to it rounds to 360 in float.
    for (const Case& c :
         {Case{0.0f, 90.0f, 90.0f}, Case{0.0f, 270.0f, -90.0f}, Case{350.0f, 10.0f, 20.0f}, Case{10.0f, 350.0f, -20.0f},
          Case{0.0f, 180.0f, 180.0f}, Case{0.0f, -180.0f, 180.0f}, Case{720.0f, 0.0f, 0.0f}, Case{0.0f, 540.0f, 180.0f},
          Case{-30.0f, 30.0f, 60.0f}, Case{0.0f, -1e-5f, -1e-5f}}) {
        const float d = Math::DeltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.expected, 1e-4f) << c.current << " -> " << c.target;
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

// --- vectors -----------------------------------------------------------------

TEST(MathTest, ProjectOnPlaneRemovesTheNormalPart) {
    struct Case {
        Vector3 v;
        Vector3 normal;
        Vector3 expected;
    };
    // The normal need not be unit length: for (1, 0, 0) and (1, 1, 0) the part removed is 1/2 of
    // the normal, leaving (0.5, -0.5, 0). A zero normal defines no plane and returns the vector
    // unchanged.
    for (const Case& c : {Case{Vector3(1.0f, 2.0f, 3.0f), Math::Up, Vector3(1.0f, 0.0f, 3.0f)},
                          Case{Vector3(1.0f, 1.0f, 0.0f), Vector3(0.0f, 2.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)},
                          Case{Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f), Vector3(0.5f, -0.5f, 0.0f)},
                          Case{Vector3(4.0f, 5.0f, 6.0f), Math::Zero, Vector3(4.0f, 5.0f, 6.0f)}}) {
        const Vector3 p = Math::ProjectOnPlane(c.v, c.normal);
        EXPECT_TRUE(VectorNear(p, c.expected));
        EXPECT_NEAR(Math::Dot(p, c.normal), 0.0f, EPS);
    }
}

TEST(MathTest, AngleBetweenVectorsTable) {
    struct Case {
        Vector3 a;
        Vector3 b;
        float degrees;
    };
    // Lengths must not matter, and parallel vectors must give 0 even if rounding pushes their
    // cosine slightly above 1, where acos would return NaN. A zero vector counts as angle 0.
    for (const Case& c :
         {Case{Math::Right, Math::Up, 90.0f}, Case{Math::Forward, Math::Back, 180.0f},
          Case{Vector3(1.0f, 1.0f, 0.0f), Math::Right, 45.0f},
          Case{Vector3(0.0f, 3.0f, 0.0f), Vector3(0.0f, 0.5f, 0.5f), 45.0f},
          Case{Vector3(2.0f, 3.0f, 4.0f), Vector3(4.0f, 6.0f, 8.0f), 0.0f}, Case{Math::Zero, Math::Up, 0.0f}}) {
        EXPECT_NEAR(Math::Angle(c.a, c.b), c.degrees, 0.05f);
        EXPECT_NEAR(Math::Angle(c.b, c.a), c.degrees, 0.05f);
    }
}

// --- quaternion interpolation ------------------------------------------------

TEST(MathTest, QuaternionLerpStaysUnitAndTakesTheShorterArc) {
    // 10 and 350 degrees of yaw lie 20 degrees apart through zero, and their
    // quaternions have opposite signs: a naive blend would swing the long way.
    const Quaternion a = Math::AngleAxis(10.0f, Math::Up);
    const Quaternion b = Math::AngleAxis(350.0f, Math::Up);
    // Makes sure the inputs really have opposite signs: the half angles are 5 and 175 degrees, so
    // the product is cos 170, about -0.98. Otherwise the checks below would not exercise the sign
    // handling.
    ASSERT_LT(glm::dot(a, b), 0.0f);

    EXPECT_TRUE(SameRotation(Math::Lerp(a, b, 0.5f), Math::Identity()));
    EXPECT_TRUE(SameRotation(Math::Lerp(a, b, 0.0f), a));
    EXPECT_TRUE(SameRotation(Math::Lerp(a, b, 1.0f), b));
    // A t above 1 is clamped and ends at b, unlike LerpUnclamped further down.
    EXPECT_TRUE(SameRotation(Math::Lerp(a, b, 4.0f), b));
    EXPECT_TRUE(SameRotation(Math::Slerp(a, b, 0.5f), Math::Identity()));

    const Quaternion c = Math::Euler(30.0f, 120.0f, -40.0f);
    float previous = 0.0f;
    // 0.125 is exact in binary, so the loop really reaches 1.0 and covers both ends in nine
    // samples.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
        const Quaternion q = Math::Lerp(a, c, t);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f) << t;
        // Progress along the arc never goes backwards.
        const float travelled = Math::Angle(a, q);
        // The slack of 0.01 degrees absorbs rounding in the measured angle.
        EXPECT_GE(travelled, previous - 0.01f) << t;
        previous = travelled;
    }
    // At t of 2 the result has to move past b, which shows there is no clamping, and it must still
    // be a unit quaternion.
    EXPECT_FALSE(SameRotation(Math::LerpUnclamped(a, b, 2.0f), b, 1e-2f));
    EXPECT_NEAR(glm::length(Math::LerpUnclamped(a, b, 2.0f)), 1.0f, 1e-5f);
}
