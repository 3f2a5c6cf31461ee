/*
 * Checks the float easing curves against formulas evaluated in double precision. AllCurves pairs
 * each curve with its reference and feeds the parameterised suite, which compares them point by
 * point and then checks the ends and the midpoint. The plain tests below cover what a tolerance
 * would blur or a few points would miss: exact end values, the jump at the ends of the exponential
 * curves, the depth of the Back dip, and the joins and valleys of the bounce.
 */
#include "game/anim/Easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Plenara {
namespace {

// Expected values come from the curve formulas evaluated afresh in double
// precision, so a wrong constant, sign or branch in the float code shows up
// as a difference far above float rounding.
namespace Reference {

constexpr double PI = 3.14159265358979323846;
constexpr double S = 1.70158;
// InOut scales each half of the curve by 0.5, so S alone would dip only about 5 percent; the
// larger constant brings the dip back to about 10.
constexpr double S2 = 1.70158 * 1.525;

// A sine of period 0.4 shifted by 0.1. It is -1 at x = 0 and +1 at x = -1 and x = 1, which decides
// how far the elastic curves miss their ends without a special case.
double Elastic(double x) { return std::sin((x - 0.1) * 2.0 * PI / 0.4); }

// Four parabolas of equal steepness, 7.5625 = 2.75 squared, chosen so that neighbours meet at 1.
// At k = 1/2.75 the first gives 1 and the second gives 0.25 + 0.75 = 1.
double BounceOut(double k) {
    if (k < 1.0 / 2.75) return 7.5625 * k * k;
    if (k < 2.0 / 2.75) return 7.5625 * std::pow(k - 1.5 / 2.75, 2.0) + 0.75;
    if (k < 2.5 / 2.75) return 7.5625 * std::pow(k - 2.25 / 2.75, 2.0) + 0.9375;
    return 7.5625 * std::pow(k - 2.625 / 2.75, 2.0) + 0.984375;
}
// The Out curve turned by half a turn about (0.5, 0.5): k = 0 gives 1 - BounceOut(1) = 0.
double BounceIn(double k) { return 1.0 - BounceOut(1.0 - k); }

}  // namespace Reference

using Curve = float (*)(float);
using ReferenceCurve = double (*)(double);

struct CurveCase {
    std::string name;
    Curve curve;
    ReferenceCurve reference;
    // Turns on the check that the curve passes through 0.5 at k = 0.5.
    bool isInOut;
    // Where the curve sits at k = 0 and k = 1.
    float start = 0.0f;
    // These defaults fit every entry except ElasticInOut, which misses both ends by 2^-11.
    float end = 1.0f;
};

// The reference lambdas capture nothing, which is what lets them convert to the plain function
// pointer in CurveCase. A lambda with a capture would not compile here.
std::vector<CurveCase> AllCurves() {
    using namespace Easing;
    namespace R = Reference;
    return {
        {"Linear", Linear, [](double k) { return k; }, false},
        {"QuadraticIn", Quadratic::In, [](double k) { return k * k; }, false},
        {"QuadraticOut", Quadratic::Out, [](double k) { return k * (2.0 - k); }, false},
        {"QuadraticInOut", Quadratic::InOut,
         [](double k) {
             // The InOut references double k so that each half spans a full unit and the switch
             // falls at v = 1. For k = 0.75, v is 1.5 and the second branch gives -0.5 * (0.5 *
             // -1.5 - 1) = 0.875.
             const double v = 2.0 * k;
             return v < 1.0 ? 0.5 * v * v : -0.5 * ((v - 1.0) * (v - 3.0) - 1.0);
         },
         true},
        {"CubicIn", Cubic::In, [](double k) { return std::pow(k, 3.0); }, false},
        {"CubicOut", Cubic::Out, [](double k) { return std::pow(k - 1.0, 3.0) + 1.0; }, false},
        {"CubicInOut", Cubic::InOut,
         [](double k) {
             const double v = 2.0 * k;
             return v < 1.0 ? 0.5 * std::pow(v, 3.0) : 0.5 * (std::pow(v - 2.0, 3.0) + 2.0);
         },
         true},
        {"QuarticIn", Quartic::In, [](double k) { return std::pow(k, 4.0); }, false},
        {"QuarticOut", Quartic::Out, [](double k) { return 1.0 - std::pow(k - 1.0, 4.0); }, false},
        {"QuarticInOut", Quartic::InOut,
         [](double k) {
             const double v = 2.0 * k;
             return v < 1.0 ? 0.5 * std::pow(v, 4.0) : -0.5 * (std::pow(v - 2.0, 4.0) - 2.0);
         },
         true},
        {"QuinticIn", Quintic::In, [](double k) { return std::pow(k, 5.0); }, false},
        {"QuinticOut", Quintic::Out, [](double k) { return std::pow(k - 1.0, 5.0) + 1.0; }, false},
        {"QuinticInOut", Quintic::InOut,
         [](double k) {
             const double v = 2.0 * k;
             return v < 1.0 ? 0.5 * std::pow(v, 5.0) : 0.5 * (std::pow(v - 2.0, 5.0) + 2.0);
         },
         true},
        {"SinusoidalIn", Sinusoidal::In, [](double k) { return 1.0 - std::cos(k * R::PI / 2.0); }, false},
        {"SinusoidalOut", Sinusoidal::Out, [](double k) { return std::sin(k * R::PI / 2.0); }, false},
        {"SinusoidalInOut", Sinusoidal::InOut, [](double k) { return 0.5 * (1.0 - std::cos(R::PI * k)); }, true},
        {"ExponentialIn", Exponential::In, [](double k) { return k == 0.0 ? 0.0 : std::pow(1024.0, k - 1.0); }, false},
        {"ExponentialOut", Exponential::Out, [](double k) { return k == 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * k); },
         false},
        {"ExponentialInOut", Exponential::InOut,
         [](double k) {
             // Without the two end cases the formula would give 2^-11 at 0 and 1 - 2^-11 at 1.
             if (k == 0.0) return 0.0;
             if (k == 1.0) return 1.0;
             const double v = 2.0 * k;
             return v < 1.0 ? 0.5 * std::pow(1024.0, v - 1.0) : 0.5 * (2.0 - std::pow(2.0, -10.0 * (v - 1.0)));
         },
         true},
        {"CircularIn", Circular::In, [](double k) { return 1.0 - std::sqrt(1.0 - k * k); }, false},
        {"CircularOut", Circular::Out, [](double k) { return std::sqrt(1.0 - (k - 1.0) * (k - 1.0)); }, false},
        {"CircularInOut", Circular::InOut,
         [](double k) {
             const double v = 2.0 * k;
             return v < 1.0 ? -0.5 * (std::sqrt(1.0 - v * v) - 1.0)
                            : 0.5 * (std::sqrt(1.0 - (v - 2.0) * (v - 2.0)) + 1.0);
         },
         true},
        {"ElasticIn", Elastic::In,
         [](double k) {
             // At k = 0 the formula alone would give -2^-10, so the end case is what puts the
             // curve on 0.
             if (k == 0.0) return 0.0;
             if (k == 1.0) return 1.0;
             return -std::pow(2.0, 10.0 * (k - 1.0)) * R::Elastic(k - 1.0);
         },
         false},
        {"ElasticOut", Elastic::Out,
         [](double k) {
             if (k == 0.0) return 0.0;
             // Here it is the far end that needs the case: the formula would give 1 + 2^-10.
             if (k == 1.0) return 1.0;
             return std::pow(2.0, -10.0 * k) * R::Elastic(k) + 1.0;
         },
         false},
        {"ElasticInOut", Elastic::InOut,
         [](double k) {
             // u runs from -1 to 1. At the switch u is 0 and the sine is -1, so the second branch
             // gives 0.5 * -1 + 1 = 0.5.
             const double u = 2.0 * k - 1.0;
             return 2.0 * k < 1.0 ? -0.5 * std::pow(2.0, 10.0 * u) * R::Elastic(u)
                                  : 0.5 * std::pow(2.0, -10.0 * u) * R::Elastic(u) + 1.0;
         },
         true, -0.00048828125f, 1.00048828125f},
        {"BackIn", Back::In, [](double k) { return k * k * ((R::S + 1.0) * k - R::S); }, false},
        {"BackOut", Back::Out,
         [](double k) {
             // u runs from -1 to 0, so k = 0 gives -(S + 1) + S + 1 = 0 and k = 1 gives exactly 1.
             const double u = k - 1.0;
             return u * u * ((R::S + 1.0) * u + R::S) + 1.0;
         },
         false},
        {"BackInOut", Back::InOut,
         [](double k) {
             const double v = 2.0 * k;
             const double w = v - 2.0;
             return v < 1.0 ? 0.5 * v * v * ((R::S2 + 1.0) * v - R::S2)
                            : 0.5 * (w * w * ((R::S2 + 1.0) * w + R::S2) + 2.0);
         },
         true},
        {"BounceIn", Bounce::In, Reference::BounceIn, false},
        {"BounceOut", Bounce::Out, Reference::BounceOut, false},
        {"BounceInOut", Bounce::InOut,
         [](double k) {
             return k < 0.5 ? Reference::BounceIn(2.0 * k) * 0.5 : Reference::BounceOut(2.0 * k - 1.0) * 0.5 + 0.5;
         },
         true},
    };
}

class EasingCurveTest : public ::testing::TestWithParam<CurveCase> {};

// Float rounding stays well below this; any formula slip lands far above it.
double Tolerance(double expected) { return 2e-6 * std::max(1.0, std::fabs(expected)); }

TEST_P(EasingCurveTest, MatchesFormulaInsideAndOutsideUnitRange) {
    const CurveCase& c = GetParam();
    // Interior points on both sides of every InOut switch and every bounce,
    // plus inputs outside 0..1, which must not be clamped.
    const std::vector<double> points = {-0.25, 0.0,  0.05, 0.1, 0.2,  0.25, 0.3,  0.42, 0.49,
                                        0.5,   0.51, 0.58, 0.7, 0.75, 0.8,  0.95, 1.0,  1.25};
    for (double k : points) {
        const double expected = c.reference(k);
        // The switch point 0.5 and the ends 0 and 1 are exact in float, so rounding k cannot push
        // the curve into a different branch from its reference there.
        const float actual = c.curve(static_cast<float>(k));
        SCOPED_TRACE("k = " + std::to_string(k));
        // CircularIn at 1.25 and CircularOut at -0.25 take the root of -0.5625. NaN compares false
        // with everything, so EXPECT_NEAR could not accept it.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual));
            continue;
        }
        EXPECT_NEAR(actual, expected, Tolerance(expected));
    }
}

TEST_P(EasingCurveTest, StartsAndEndsInPlaceAndInOutCrossesHalfAtHalf) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve(0.0f), c.start, 1e-6f);
    EXPECT_NEAR(c.curve(1.0f), c.end, 1e-6f);
    // Other curves need not cross the middle there: CubicIn(0.5) is 0.125.
    if (c.isInOut) {
        EXPECT_NEAR(c.curve(0.5f), 0.5f, 1e-6f);
    }
}

// GoogleTest allows only letters, digits and underscores in these names and needs them unique, so
// the names in AllCurves have no dots.
INSTANTIATE_TEST_SUITE_P(AllFamilies, EasingCurveTest, ::testing::ValuesIn(AllCurves()),
                         [](const ::testing::TestParamInfo<CurveCase>& param) { return param.param.name; });

struct ExactCase {
    const char* name;
    Curve curve;
    float k;
    float expected;
};

TEST(EasingTest, EndCasesAreExact) {
    const ExactCase cases[] = {
        // Without its end case 1024^(k-1) would give 2^-10 at 0, and 1 - 2^-10k
        // would stop short of 1.
        {"Exponential.In(0)", Easing::Exponential::In, 0.0f, 0.0f},
        {"Exponential.Out(1)", Easing::Exponential::Out, 1.0f, 1.0f},
        {"Exponential.InOut(0)", Easing::Exponential::InOut, 0.0f, 0.0f},
        {"Exponential.InOut(1)", Easing::Exponential::InOut, 1.0f, 1.0f},
        {"Elastic.In(0)", Easing::Elastic::In, 0.0f, 0.0f},
        {"Elastic.In(1)", Easing::Elastic::In, 1.0f, 1.0f},
        {"Elastic.Out(0)", Easing::Elastic::Out, 0.0f, 0.0f},
        {"Elastic.Out(1)", Easing::Elastic::Out, 1.0f, 1.0f},
        // InOut has no end cases: -2^-11 and 1 + 2^-11.
        {"Elastic.InOut(0)", Easing::Elastic::InOut, 0.0f, -0.00048828125f},
        {"Elastic.InOut(1)", Easing::Elastic::InOut, 1.0f, 1.00048828125f},
    };
    for (const ExactCase& c : cases) {
        // Plain equality works because every expected value, including 1 + 2^-11, is exactly
        // representable in float.
        EXPECT_EQ(c.curve(c.k), c.expected) << c.name;
    }
}

TEST(EasingTest, ExponentialJumpsOntoItsEndsRatherThanApproachingThem) {
    // Just inside the range the curves are a full 2^-10 away from the end value.
    EXPECT_NEAR(Easing::Exponential::In(1e-6f), 1.0f / 1024.0f, 1e-7f);
    EXPECT_NEAR(Easing::Exponential::Out(1.0f - 1e-6f), 1.0f - 1.0f / 1024.0f, 1e-6f);
}

struct Extreme {
    float k;
    float value;
};

// Samples steps + 1 evenly spaced points, both ends included, so over 0..1 the position is good to
// about 5e-5. Computing k from i avoids adding up rounding errors, and the strict comparison keeps
// the first of equal values.
Extreme FindExtreme(Curve curve, float from, float to, bool lowest) {
    Extreme best{from, curve(from)};
    const int steps = 20000;
    for (int i = 0; i <= steps; ++i) {
        const float k = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float v = curve(k);
        if (lowest ? v < best.value : v > best.value) best = {k, v};
    }
    return best;
}

// The dip of Back.In lies where its slope is zero, k = 2S / (3(S + 1)), about 0.42. Out mirrors it
// to 0.58.
TEST(EasingTest, BackDipsAndOvershootsByAboutTenPercent) {
    const Extreme inLow = FindExtreme(Easing::Back::In, 0.0f, 1.0f, true);
    EXPECT_NEAR(inLow.value, -0.1f, 1e-3f);
    EXPECT_NEAR(inLow.k, 0.42f, 5e-3f);

    const Extreme outHigh = FindExtreme(Easing::Back::Out, 0.0f, 1.0f, false);
    EXPECT_NEAR(outHigh.value, 1.1f, 1e-3f);
    EXPECT_NEAR(outHigh.k, 0.58f, 5e-3f);

    // InOut squeezes each half into half the range; its larger constant keeps
    // the dip and the overshoot at the same ten percent.
    const Extreme inOutLow = FindExtreme(Easing::Back::InOut, 0.0f, 0.5f, true);
    const Extreme inOutHigh = FindExtreme(Easing::Back::InOut, 0.5f, 1.0f, false);
    EXPECT_NEAR(inOutLow.value, -0.1f, 2e-3f);
    EXPECT_NEAR(inOutHigh.value, 1.1f, 2e-3f);
    EXPECT_NEAR(Easing::Back::Out(1.0f), 1.0f, 1e-6f);
}

TEST(EasingTest, BounceOutTouchesOneAtEveryBreakpointAndBottomsOutBetween) {
    const float breakpoints[] = {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f};
    for (float b : breakpoints) {
        SCOPED_TRACE("breakpoint " + std::to_string(b));
        // The piece starting here and the one ending here meet without a step.
        EXPECT_NEAR(Easing::Bounce::Out(b), 1.0f, 1e-5f);
        EXPECT_NEAR(Easing::Bounce::Out(std::nextafter(b, 0.0f)), 1.0f, 1e-5f);
        // Each parabola turns back down on both sides of the touch point, so
        // the right piece takes over there.
        EXPECT_LT(Easing::Bounce::Out(b - 1e-3f), 1.0f);
        // The smallest drop is just right of the last breakpoint, about 0.0007, still far above
        // float rounding.
        EXPECT_LT(Easing::Bounce::Out(b + 1e-3f), 1.0f);
        // Mirrored for In.
        EXPECT_NEAR(Easing::Bounce::In(1.0f - b), 0.0f, 1e-5f);
    }
    // Each valley is where a parabola's squared term vanishes, leaving only its added constant.
    const Extreme valleys[] = {{1.5f / 2.75f, 0.75f}, {2.25f / 2.75f, 0.9375f}, {2.625f / 2.75f, 0.984375f}};
    for (const Extreme& v : valleys) {
        SCOPED_TRACE("valley at " + std::to_string(v.k));
        EXPECT_NEAR(Easing::Bounce::Out(v.k), v.value, 1e-6f);
        // A real minimum: both neighbours lie higher.
        EXPECT_GT(Easing::Bounce::Out(v.k - 0.01f), v.value);
        // A step of 0.01 stays inside even the narrowest piece, whose half width is 0.125 / 2.75,
        // about 0.045.
        EXPECT_GT(Easing::Bounce::Out(v.k + 0.01f), v.value);
    }
}

}  // namespace
}  // namespace Plenara
