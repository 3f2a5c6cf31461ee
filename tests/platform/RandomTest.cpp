/*
 * Checks the random generator in three ways: exact outputs against a known sequence, bounds at the
 * extremes of int and float, and evenness through a chi-square statistic. The generators get fixed
 * seeds, so even the statistical tests give the same result on each run and cannot fail by chance
 * now and then. Draws advance the generator's state, so the order and number of calls matter
 * wherever two generators are compared.
 */
#include "platform/services/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using Platform::Random;

namespace {

// Pearson's statistic of observed bucket counts against a uniform spread.
double ChiSquare(const std::vector<int>& counts) {
    // Sums the squared distance from the expected count, divided by that count. For {10, 20} the
    // expected count is 15 and the result 25/15 + 25/15, about 3.3; equal counts give 0. At least
    // one draw must have been counted, or the division is 0/0.
    double total = 0.0;
    for (int c : counts) total += c;
    const double expected = total / static_cast<double>(counts.size());
    double sum = 0.0;
    for (int c : counts) sum += (c - expected) * (c - expected) / expected;
    return sum;
}

// Far above the 99.9% point for the bucket counts used here (27.9 for 9
// degrees of freedom), yet far below what a skewed generator produces.
constexpr double CHI_SQUARE_LIMIT = 45.0;

}  // namespace

TEST(RandomTest, MatchesTheReferencePcg32Sequence) {
    // First outputs of the reference implementation seeded with (42, 54).
    Random random(42u, 54u);
    const std::array<std::uint32_t, 6> expected{0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t value : expected) EXPECT_EQ(random.NextUInt(), value);
}

TEST(RandomTest, SeedDeterminesTheWholeSequence) {
    Random a(1234u);
    Random b(1234u);
    Random other(1235u);
    int sameAsOther = 0;
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t va = a.NextUInt();
        EXPECT_EQ(va, b.NextUInt());
        if (va == other.NextUInt()) ++sameAsOther;
        first.push_back(a.Range(-3.0f, 3.0f));
        // The result is dropped, but the call is needed: it advances b as far as the line above
        // advanced a, or the next comparison would fail.
        b.Range(-3.0f, 3.0f);
    }
    // Unrelated 32-bit outputs agree about once in four billion draws, so a thousand comparisons
    // should give no match; the limit leaves room for a rare coincidence.
    EXPECT_LT(sameAsOther, 3);

    // Reseeding restarts the sequence exactly, whatever was drawn before.
    a.Seed(1234u);
    Random fresh(1234u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextUInt(), fresh.NextUInt());
}

struct IntRangeCase {
    int min;
    int maxExclusive;
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRangeTest, StaysInsideHalfOpenRange) {
    const IntRangeCase c = GetParam();
    Random random(99u);
    // An empty or reversed range has no valid result, so the lower bound is expected: both (7, 7)
    // and (7, 3) give 7.
    const bool degenerate = c.maxExclusive <= c.min;
    for (int i = 0; i < 20000; ++i) {
        const int v = random.Range(c.min, c.maxExclusive);
        if (degenerate) {
            ASSERT_EQ(v, c.min);
        } else {
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.maxExclusive);
        }
    }
}

// The range from the smallest to the largest int spans 2^32 - 1 values, more than an int
// difference can hold. The short ranges at either end catch an offset that wraps around.
INSTANTIATE_TEST_SUITE_P(
    Bounds, RandomIntRangeTest,
    ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 2}, IntRangeCase{-5, 5}, IntRangeCase{7, 7},
                      IntRangeCase{7, 3},
                      IntRangeCase{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
                      IntRangeCase{std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()},
                      IntRangeCase{std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 3},
                      IntRangeCase{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}));

TEST(RandomTest, SmallIntRangeReachesBothEnds) {
    Random random(5u);
    std::array<int, 10> seen{};
    // Adding 5 maps -5..4 to the indices 0..9. Each value should turn up about 200 times, so a
    // count of zero means that an end is out of reach.
    for (int i = 0; i < 2000; ++i) ++seen[static_cast<std::size_t>(random.Range(-5, 5) + 5)];
    for (int count : seen) EXPECT_GT(count, 0);
}

struct FloatRangeCase {
    float a;
    float b;
};

class RandomFloatRangeTest : public ::testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomFloatRangeTest, StaysInsideClosedRangeWhicheverWayRoundBoundsAre) {
    const FloatRangeCase c = GetParam();
    // The bounds may come in either order, as in (3, -2), so they are sorted here before checking.
    const float lo = std::fmin(c.a, c.b);
    const float hi = std::fmax(c.a, c.b);
    Random random(7u);
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Range(c.a, c.b);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
    }
}

// The difference between the largest negative and positive floats overflows to infinity, so
// computing a + t * (b - a) in float would break there. Between 0 and denorm_min, and between 1e7
// and 1e7 + 1, no other float exists, so rounding has to land on a bound.
INSTANTIATE_TEST_SUITE_P(
    Bounds, RandomFloatRangeTest,
    ::testing::Values(FloatRangeCase{0.0f, 1.0f}, FloatRangeCase{-1.0f, 1.0f}, FloatRangeCase{5.0f, 5.0f},
                      FloatRangeCase{3.0f, -2.0f}, FloatRangeCase{-0.1f, 0.7f},
                      FloatRangeCase{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                      FloatRangeCase{0.0f, std::numeric_limits<float>::denorm_min()}, FloatRangeCase{1e7f, 1e7f + 1.0f},
                      FloatRangeCase{-1e-30f, 1e-30f}));

TEST(RandomTest, ClosedFloatRangeProducesBothBounds) {
    // With the bounds one step apart, a closed range must yield each of them.
    const float lo = 1.0f;
    const float hi = std::nextafter(1.0f, 2.0f);
    Random random(11u);
    int low = 0;
    int high = 0;
    for (int i = 0; i < 1000; ++i) {
        const float v = random.Range(lo, hi);
        if (v == lo) ++low;
        if (v == hi) ++high;
    }
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
    // No float lies between the bounds, so each draw must equal one of them and the two counts
    // must add up to the number of draws.
    EXPECT_EQ(low + high, 1000);
}

TEST(RandomTest, ValueStaysInUnitIntervalAndIsUniform) {
    Random random(2024u);
    std::vector<int> buckets(10, 0);
    for (int i = 0; i < 100000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // A value of 0.37 goes to bucket 3. Exactly 1.0 is allowed and would give index 10, so it
        // is clamped into the last bucket.
        ++buckets[std::min<std::size_t>(static_cast<std::size_t>(v * 10.0f), 9)];
    }
    EXPECT_LT(ChiSquare(buckets), CHI_SQUARE_LIMIT);
}

TEST(RandomTest, IntRangeIsUniformEvenWhereModuloWouldBeBiased) {
    // Over a span of 3 * 2^30, plain "raw % span" would make the lowest third
    // twice as likely as either of the others. The same statistic must flag
    // that, or the check below would prove nothing.
    constexpr std::uint32_t SPAN = 3u << 30;
    constexpr int MIN = std::numeric_limits<int>::min();
    // The sum is made in 64 bits because SPAN does not fit in an int. The result, -2^31 + 3 * 2^30
    // = 2^30, does.
    const int maxExclusive = static_cast<int>(static_cast<std::int64_t>(MIN) + SPAN);
    Random random(31337u);
    std::vector<int> unbiased(3, 0);
    std::vector<int> naive(3, 0);
    for (int i = 0; i < 30000; ++i) {
        // Widening before subtracting MIN avoids int overflow. The offset is below 3 * 2^30, so
        // shifting by 30 gives the third it falls in: 0, 1 or 2.
        const std::int64_t offset = static_cast<std::int64_t>(random.Range(MIN, maxExclusive)) - MIN;
        ++unbiased[static_cast<std::size_t>(offset >> 30)];
        // Raw values from 3 * 2^30 upward wrap into the lowest third, giving about 15000, 7500 and
        // 7500 draws instead of 10000 each. That makes a statistic near 3750, far over the limit.
        ++naive[static_cast<std::size_t>((random.NextUInt() % SPAN) >> 30)];
    }
    EXPECT_GT(ChiSquare(naive), CHI_SQUARE_LIMIT);
    EXPECT_LT(ChiSquare(unbiased), CHI_SQUARE_LIMIT);

    // A small span that does not divide 2^32 checks everyday use, with about 10000 draws expected
    // per face.
    std::vector<int> dice(6, 0);
    for (int i = 0; i < 60000; ++i) ++dice[static_cast<std::size_t>(random.Range(0, 6))];
    EXPECT_LT(ChiSquare(dice), CHI_SQUARE_LIMIT);
}
