#pragma once
// Easing curves in normalised form: progress k from 0 to 1 maps onto a value
// that starts at 0 and ends at 1. Every curve is a plain function of one float
// so it can be stored in a key or passed around as a value. None clamps its
// input: callers extending a motion past its ends get the same formula.
//
// All arithmetic is single precision on purpose: the curves feed positions that
// must come out the same on every device.

#include <functional>

namespace Plenara {

// An easing curve held as a value. Empty means linear.
using EasingFunction = std::function<float(float)>;

namespace Easing {

float Linear(float k);

namespace Quadratic {
float In(float k);
float Out(float k);
float InOut(float k);
}  // namespace Quadratic

namespace Cubic {
float In(float k);
float Out(float k);
float InOut(float k);
}  // namespace Cubic

namespace Quartic {
float In(float k);
float Out(float k);
float InOut(float k);
}  // namespace Quartic

namespace Quintic {
float In(float k);
float Out(float k);
float InOut(float k);
}  // namespace Quintic

namespace Sinusoidal {
float In(float k);
float Out(float k);
float InOut(float k);
}  // namespace Sinusoidal

// In and Out snap to their exact end values, since 2^-10 never reaches them.
namespace Exponential {
float In(float k);
float Out(float k);
float InOut(float k);
}  // namespace Exponential

namespace Circular {
float In(float k);
float Out(float k);
float InOut(float k);
}  // namespace Circular

// Amplitude 1, period 0.4. InOut deliberately has no end snapping, so it starts
// at -2^-11 and ends at 1 + 2^-11; In and Out snap to exactly 0 and 1.
namespace Elastic {
float In(float k);
float Out(float k);
float InOut(float k);
}  // namespace Elastic

namespace Back {
// Overshoot of In and Out (about 10 %), and the larger one InOut needs to
// overshoot by the same amount over half the range.
inline constexpr float S = 1.70158f;
inline constexpr float S2 = 2.5949095f;

float In(float k);
float Out(float k);
float InOut(float k);
}  // namespace Back

namespace Bounce {
float In(float k);
float Out(float k);
float InOut(float k);
}  // namespace Bounce

}  // namespace Easing
}  // namespace Plenara
