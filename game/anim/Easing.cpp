/*
 * Computes the easing curves as stateless functions of k. In most families In is the basic shape,
 * Out is that shape turned half round so it slows towards the end, and InOut plays a half-size In
 * followed by a half-size Out, meeting at 0.5. InOut doubles k to find its half, then shifts it so
 * that the second formula ends at zero offset.
 */
#include "game/anim/Easing.h"

#include "platform/math/Math.h"

#include <cmath>

namespace Plenara::Easing {

namespace {

constexpr float PI = Platform::Math::PI;
constexpr float TWO_PI = 2.0f * PI;
constexpr float ELASTIC_PERIOD = 0.4f;
// A quarter period, so the sine is at its extreme where the envelope is 1.
constexpr float ELASTIC_SHIFT = 0.1f;
// This is 2.75 squared, so the first parabola of the bounce reaches exactly 1 at k = 1 / 2.75.
constexpr float BOUNCE_FACTOR = 7.5625f;
constexpr float BOUNCE_SPAN = 2.75f;

// At x = 0 this is sin(-pi/2) = -1, which is why In negates the wave to arrive at 1 and Out adds 1
// to it to leave from 0.
float ElasticWave(float x) { return std::sin((x - ELASTIC_SHIFT) * TWO_PI / ELASTIC_PERIOD); }

}  // namespace

float Linear(float k) { return k; }

namespace Quadratic {
float In(float k) { return k * k; }
float Out(float k) { return k * (2.0f - k); }
float InOut(float k) {
    const float v = 2.0f * k;
    if (v < 1.0f) return 0.5f * v * v;
    // For k = 0.75, v is 1.5 and the result is -0.5 * (0.5 * -1.5 - 1) = 0.875, the mirror of
    // 0.125 at k = 0.25.
    return -0.5f * ((v - 1.0f) * (v - 3.0f) - 1.0f);
}
}  // namespace Quadratic

namespace Cubic {
float In(float k) { return k * k * k; }
float Out(float k) {
    const float u = k - 1.0f;
    return u * u * u + 1.0f;
}
float InOut(float k) {
    const float v = 2.0f * k;
    if (v < 1.0f) return 0.5f * v * v * v;
    // Runs from -1 to 0 over the second half. An odd power keeps that sign, so the cube is added
    // to 2: k = 0.75 gives 0.5 * (-0.125 + 2) = 0.9375.
    const float w = v - 2.0f;
    return 0.5f * (w * w * w + 2.0f);
}
}  // namespace Cubic

namespace Quartic {
float In(float k) { return k * k * k * k; }
float Out(float k) {
    const float u = k - 1.0f;
    return 1.0f - u * u * u * u;
}
float InOut(float k) {
    const float v = 2.0f * k;
    if (v < 1.0f) return 0.5f * v * v * v * v;
    const float w = v - 2.0f;
    // An even power loses the sign of w, so it is subtracted from 2 here, where the cubic and
    // quintic curves add it.
    return -0.5f * (w * w * w * w - 2.0f);
}
}  // namespace Quartic

namespace Quintic {
float In(float k) { return k * k * k * k * k; }
float Out(float k) {
    const float u = k - 1.0f;
    return u * u * u * u * u + 1.0f;
}
float InOut(float k) {
    const float v = 2.0f * k;
    if (v < 1.0f) return 0.5f * v * v * v * v * v;
    const float w = v - 2.0f;
    return 0.5f * (w * w * w * w * w + 2.0f);
}
}  // namespace Quintic

namespace Sinusoidal {
float In(float k) { return 1.0f - std::cos(k * PI / 2.0f); }
float Out(float k) { return std::sin(k * PI / 2.0f); }
float InOut(float k) { return 0.5f * (1.0f - std::cos(PI * k)); }
}  // namespace Sinusoidal

namespace Exponential {
float In(float k) {
    // The power alone would give 1/1024 at k = 0.
    if (k == 0.0f) return 0.0f;
    return std::pow(1024.0f, k - 1.0f);
}
float Out(float k) {
    if (k == 1.0f) return 1.0f;
    return 1.0f - std::pow(2.0f, -10.0f * k);
}
float InOut(float k) {
    if (k == 0.0f) return 0.0f;
    if (k == 1.0f) return 1.0f;
    const float v = 2.0f * k;
    if (v < 1.0f) return 0.5f * std::pow(1024.0f, v - 1.0f);
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (v - 1.0f)));
}
}  // namespace Exponential

namespace Circular {
// The root is real only while k lies in -1 to 1; beyond that the result is NaN. Out shifts this
// range to 0 to 2.
float In(float k) { return 1.0f - std::sqrt(1.0f - k * k); }
float Out(float k) {
    const float u = k - 1.0f;
    return std::sqrt(1.0f - u * u);
}
float InOut(float k) {
    const float v = 2.0f * k;
    if (v < 1.0f) return -0.5f * (std::sqrt(1.0f - v * v) - 1.0f);
    const float w = v - 2.0f;
    return 0.5f * (std::sqrt(1.0f - w * w) + 1.0f);
}
}  // namespace Circular

namespace Elastic {
float In(float k) {
    if (k == 0.0f) return 0.0f;
    if (k == 1.0f) return 1.0f;
    const float u = k - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * ElasticWave(u);
}
float Out(float k) {
    if (k == 0.0f) return 0.0f;
    if (k == 1.0f) return 1.0f;
    return std::pow(2.0f, -10.0f * k) * ElasticWave(k) + 1.0f;
}
float InOut(float k) {
    const float u = 2.0f * k - 1.0f;
    // Both halves give 0.5 at u = 0, where the wave is -1 and the envelope 1, so the curve has no
    // jump in the middle.
    if (2.0f * k < 1.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * ElasticWave(u);
    return 0.5f * std::pow(2.0f, -10.0f * u) * ElasticWave(u) + 1.0f;
}
}  // namespace Elastic

namespace Back {
// Negative while k is below S / (S + 1), about 0.63: the motion first pulls back, then runs
// forward to 1.
float In(float k) { return k * k * ((S + 1.0f) * k - S); }
float Out(float k) {
    const float u = k - 1.0f;
    return u * u * ((S + 1.0f) * u + S) + 1.0f;
}
float InOut(float k) {
    const float v = 2.0f * k;
    if (v < 1.0f) return 0.5f * v * v * ((S2 + 1.0f) * v - S2);
    const float w = v - 2.0f;
    return 0.5f * (w * w * ((S2 + 1.0f) * w + S2) + 2.0f);
}
}  // namespace Back

namespace Bounce {
// Out played backwards and upside down, so the small bounces come first and the largest last.
float In(float k) { return 1.0f - Out(1.0f - k); }
float Out(float k) {
    // Four parabolas, each touching 1 at its ends; the bounces shrink to a
    // quarter of the previous height each time.
    if (k < 1.0f / BOUNCE_SPAN) return BOUNCE_FACTOR * k * k;
    if (k < 2.0f / BOUNCE_SPAN) {
        // Centres the parabola between its two ends. Half its width is 0.5 / 2.75, which adds 0.25
        // to the low point of 0.75 and so meets the neighbouring arcs at 1.
        const float u = k - 1.5f / BOUNCE_SPAN;
        return BOUNCE_FACTOR * u * u + 0.75f;
    }
    if (k < 2.5f / BOUNCE_SPAN) {
        const float u = k - 2.25f / BOUNCE_SPAN;
        return BOUNCE_FACTOR * u * u + 0.9375f;
    }
    // The last arc is centred at 2.625 / 2.75, so at k = 1 it adds 0.015625 and ends on 1.
    const float u = k - 2.625f / BOUNCE_SPAN;
    return BOUNCE_FACTOR * u * u + 0.984375f;
}
float InOut(float k) {
    if (k < 0.5f) return In(2.0f * k) * 0.5f;
    return Out(2.0f * k - 1.0f) * 0.5f + 0.5f;
}
}  // namespace Bounce

}  // namespace Plenara::Easing
