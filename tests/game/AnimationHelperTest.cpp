#include "game/anim/AnimationHelper.h"

#include "game/anim/Easing.h"
#include "platform/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace Plenara {
namespace {

using Platform::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// --- even-spaced list -------------------------------------------------------

struct ListCase {
    float t;
    Vector3 expected;
};

TEST(ListLerpUnclampedTest, ThreePointsSitAtZeroHalfAndOneAndEndSegmentsExtend) {
    // An L-shaped path: 2 along x, then 4 along y.
    const std::vector<Vector3> path = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}};
    const ListCase cases[] = {
        {0.0f, {0, 0, 0}},    {0.25f, {1, 0, 0}}, {0.5f, {2, 0, 0}}, {0.75f, {2, 2, 0}},
        {1.0f, {2, 4, 0}},    {1.25f, {2, 6, 0}},  // half a segment past the end, along the last segment
        {-0.25f, {-1, 0, 0}},                      // half a segment before the start, along the first one
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE("t = " + std::to_string(c.t));
        ExpectNear(AnimationHelper::ListLerpUnclamped(path, c.t), c.expected);
    }
}

TEST(ListLerpUnclampedTest, TwoPointsArePlainUnclampedLerp) {
    const std::vector<float> ends = {1.0f, 5.0f};
    const float ts[] = {-0.5f, 0.0f, 0.3f, 1.0f, 1.7f};
    const float expected[] = {-1.0f, 1.0f, 2.2f, 5.0f, 7.8f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(AnimationHelper::ListLerpUnclamped(ends, ts[i]), expected[i], 1e-5f) << "t = " << ts[i];
    }
}

TEST(ListLerpUnclampedTest, StartIndexIsClampedButFractionIsNot) {
    const std::vector<float> five = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f};
    struct Case {
        float t;
        int index;
        float fraction;
    };
    const Case cases[] = {
        {-0.5f, 0, -2.0f}, {0.0f, 0, 0.0f}, {0.2f, 0, 0.8f}, {0.25f, 1, 0.0f},
        {0.6f, 2, 0.4f},   {1.0f, 3, 1.0f}, {1.5f, 3, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("t = " + std::to_string(c.t));
        EXPECT_EQ(AnimationHelper::CalculateListLerpStartIndex(five, c.t), c.index);
        EXPECT_NEAR(AnimationHelper::CalculateLerpInBetweenIndexes(five, c.t), c.fraction, 1e-5f);
    }
}

// --- timed keys --------------------------------------------------------------

using Key = AnimationKey<Vector3>;

TEST(TimeListIndexTest, LaterOfEqualTimesStartsTheNextSegment) {
    const std::vector<float> times = {0.0f, 8.5f, 8.5f, 15.0f};
    struct Case {
        float t;
        int index;
    };
    const Case cases[] = {
        {-1.0f, 0},  // before every key: the first segment, extended
        {0.0f, 0},  {0.5f, 0}, {8.5f / 15.0f, 2}, {0.9f, 2}, {1.0f, 3}, {2.0f, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnimationHelper::CalculateListTimeIndex(times, c.t), c.index) << "t = " << c.t;
    }
    EXPECT_NEAR(AnimationHelper::CalculateTimeDeltaInList(times, 0, 1, 0.5f), 7.5f / 8.5f, 1e-6f);
    EXPECT_NEAR(AnimationHelper::CalculateTimeDeltaInList(times, 2, 3, 1.2f), 9.5f / 6.5f, 1e-5f);
    // A zero-length segment yields 0 instead of dividing by zero.
    EXPECT_EQ(AnimationHelper::CalculateTimeDeltaInList(times, 1, 2, 0.9f), 0.0f);
    EXPECT_EQ(AnimationHelper::CalculateTimeDeltaInList(times, 3, 3, 2.0f), 0.0f);
}

class TimeListLerpTest : public ::testing::Test {
protected:
    // A camera-flight-like path with a different curve on every segment.
    std::vector<Key> sorted = {
        Key(0.0f, {0, 0, 0}, Easing::Cubic::InOut),
        Key(2.0f, {4, 0, 0}),
        Key(5.0f, {4, 6, 0}, Easing::Back::Out),
        Key(10.0f, {4, 6, -8}, Easing::Elastic::InOut),
    };
    std::vector<Key> shuffled = {sorted[2], sorted[0], sorted[3], sorted[1]};
};

TEST_F(TimeListLerpTest, KeyOrderDoesNotMatter) {
    for (int i = -4; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 20.0f;
        SCOPED_TRACE("t = " + std::to_string(t));
        EXPECT_EQ(AnimationHelper::TimeListLerpUnclamped(shuffled, t),
                  AnimationHelper::TimeListLerpUnclamped(sorted, t));
    }
    // Time 3.5 is half way from the key at 2 to the key at 5 (linear segment).
    ExpectNear(AnimationHelper::TimeListLerpUnclamped(shuffled, 0.35f), {4, 3, 0});
}

TEST_F(TimeListLerpTest, AtAndPastTheEndHoldsTheLastValueExactly) {
    // The last key's curve starts at -2^-11, so applying it would move off the key.
    EXPECT_EQ(AnimationHelper::TimeListLerpUnclamped(shuffled, 1.0f), Vector3(4, 6, -8));
    EXPECT_EQ(AnimationHelper::TimeListLerpUnclamped(shuffled, 2.0f), Vector3(4, 6, -8));
}

TEST_F(TimeListLerpTest, CallersKeysAreLeftUntouched) {
    const std::vector<Key> before = shuffled;
    AnimationHelper::TimeListLerpUnclamped(shuffled, 0.6f);
    ASSERT_EQ(shuffled.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE("key " + std::to_string(i));
        EXPECT_EQ(shuffled[i].time, before[i].time);
        EXPECT_EQ(shuffled[i].value, before[i].value);
        EXPECT_EQ(static_cast<bool>(shuffled[i].easingFunction), static_cast<bool>(before[i].easingFunction));
    }
}

TEST(TimeListLerpSegmentTest, StartKeysCurveShapesTheSegment) {
    const Vector3 a(0, 0, 0);
    const Vector3 b(8, 4, -4);
    const std::vector<Key> eased = {Key(0.0f, a, Easing::Cubic::InOut), Key(4.0f, b)};
    const std::vector<Key> linear = {Key(0.0f, a), Key(4.0f, b, Easing::Cubic::InOut)};

    // Through the midpoint at half the duration either way.
    ExpectNear(AnimationHelper::TimeListLerpUnclamped(eased, 0.5f), (a + b) * 0.5f);
    ExpectNear(AnimationHelper::TimeListLerpUnclamped(linear, 0.5f), (a + b) * 0.5f);

    // The end key's curve is not used: that segment is straight linear.
    for (float t : {0.1f, 0.25f, 0.8f}) {
        ExpectNear(AnimationHelper::TimeListLerpUnclamped(linear, t), a + (b - a) * t);
    }

    // Eased: flat at both ends, where the linear segment moves at full speed.
    const float h = 1e-2f;
    const float linearStep = Platform::Math::Distance(a, b) * h;
    const float easedStart = Platform::Math::Distance(AnimationHelper::TimeListLerpUnclamped(eased, h), a);
    const float easedEnd = Platform::Math::Distance(AnimationHelper::TimeListLerpUnclamped(eased, 1.0f - h), b);
    EXPECT_LT(easedStart, linearStep * 1e-3f);
    EXPECT_LT(easedEnd, linearStep * 1e-3f);
    EXPECT_NEAR(Platform::Math::Distance(AnimationHelper::TimeListLerpUnclamped(linear, h), a), linearStep, 1e-5f);
}

TEST(TimeListLerpSegmentTest, BeforeTheFirstKeyTheFirstSegmentRunsBackwards) {
    float seen = 0.0f;
    const std::vector<AnimationKey<float>> keys = {
        AnimationKey<float>(2.0f, 0.0f,
                            [&seen](float k) {
                                seen = k;
                                return k;
                            }),
        AnimationKey<float>(4.0f, 10.0f),
    };
    // t = 0.25 is time 1, half a segment before the first key.
    EXPECT_NEAR(AnimationHelper::TimeListLerpUnclamped(keys, 0.25f), -5.0f, 1e-5f);
    EXPECT_NEAR(seen, -0.5f, 1e-6f);
}

TEST(TimeListLerpSegmentTest, SingleKeyGivesItsValueEverywhere) {
    for (float time : {0.0f, 3.0f}) {
        const std::vector<Key> one = {Key(time, {1, 2, 3}, Easing::Back::In)};
        for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) {
            SCOPED_TRACE("time " + std::to_string(time) + ", t = " + std::to_string(t));
            EXPECT_EQ(AnimationHelper::TimeListLerpUnclamped(one, t), Vector3(1, 2, 3));
        }
    }
}

// Keys at 0, 8.5, 8.5 and 15, the two middle ones with distinct values and curves.
TEST(TimeListLerpDuplicateTest, FirstOfEqualTimesEndsTheSegmentBeforeAndSecondStartsTheOneAfter) {
    const std::vector<AnimationKey<float>> keys = {
        AnimationKey<float>(0.0f, 0.0f),
        AnimationKey<float>(8.5f, 10.0f, Easing::Cubic::In),
        AnimationKey<float>(8.5f, 20.0f, Easing::Quadratic::In),
        AnimationKey<float>(15.0f, 30.0f),
    };
    const float join = 8.5f / 15.0f;
    // Arriving: linear from 0 towards the first 8.5 key.
    EXPECT_NEAR(AnimationHelper::TimeListLerpUnclamped(keys, join * 0.5f), 5.0f, 1e-4f);
    EXPECT_NEAR(AnimationHelper::TimeListLerpUnclamped(keys, std::nextafter(join, 0.0f)), 10.0f, 1e-4f);
    // At the shared time: the second key, which then leads on with its own curve.
    EXPECT_NEAR(AnimationHelper::TimeListLerpUnclamped(keys, join), 20.0f, 1e-4f);
    const float halfWayAfter = (8.5f + 3.25f) / 15.0f;
    EXPECT_NEAR(AnimationHelper::TimeListLerpUnclamped(keys, halfWayAfter), 20.0f + 10.0f * 0.25f, 1e-4f);
}

TEST(TimeListLerpDuplicateTest, KeysOfEqualTimeKeepTheirListOrderInLongLists) {
    // Every time 1..20 appears twice, listed from the last time down; the value
    // records which of the pair came later in the list (+0.5).
    std::vector<AnimationKey<float>> keys;
    for (int time = 20; time >= 1; --time) {
        keys.emplace_back(static_cast<float>(time), static_cast<float>(time));
        keys.emplace_back(static_cast<float>(time), static_cast<float>(time) + 0.5f);
    }
    keys.emplace_back(0.0f, 0.0f);
    for (int time = 1; time < 20; ++time) {
        SCOPED_TRACE("time " + std::to_string(time));
        const float t = static_cast<float>(time) / 20.0f;
        EXPECT_NEAR(AnimationHelper::TimeListLerpUnclamped(keys, t), static_cast<float>(time) + 0.5f, 1e-4f);
    }
}

TEST(TimeListLerpDuplicateTest, SameValueDifferentCurvesChangesShapeWithoutJump) {
    const std::vector<AnimationKey<float>> keys = {
        AnimationKey<float>(0.0f, 0.0f),
        AnimationKey<float>(8.5f, 10.0f),
        AnimationKey<float>(8.5f, 10.0f, Easing::Cubic::In),
        AnimationKey<float>(15.0f, 30.0f),
    };
    const float join = 8.5f / 15.0f;
    EXPECT_NEAR(AnimationHelper::TimeListLerpUnclamped(keys, std::nextafter(join, 0.0f)), 10.0f, 1e-4f);
    EXPECT_NEAR(AnimationHelper::TimeListLerpUnclamped(keys, join), 10.0f, 1e-4f);
    EXPECT_NEAR(AnimationHelper::TimeListLerpUnclamped(keys, std::nextafter(join, 1.0f)), 10.0f, 1e-4f);
    // Cubic.In(0.5) = 0.125, where the first key's linear curve would give 20.
    EXPECT_NEAR(AnimationHelper::TimeListLerpUnclamped(keys, (8.5f + 3.25f) / 15.0f), 12.5f, 1e-4f);
}

}  // namespace
}  // namespace Plenara
