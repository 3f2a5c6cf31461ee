/*
 * Adds elapsed time to a carry, takes whole steps out of it and keeps the remainder for the next
 * call.
 */
#include "platform/core/FixedStepClock.h"

#include <algorithm>
#include <cmath>

namespace Platform {

FixedStepClock::FixedStepClock(double step, int maxSteps, double tolerance)
    : step_(step > 0.0 ? step : 1.0 / 60.0),
      maxSteps_(std::max(1, maxSteps)),
      tolerance_(std::clamp(tolerance, 0.0, 0.5)) {}

int FixedStepClock::Advance(double now) {
    if (!started_) {
        started_ = true;
        last_ = now;
        return 1;
    }
    // A clock that runs backwards (a page restored from the cache) restarts.
    const double elapsed = std::max(0.0, now - last_);
    last_ = now;
    carried_ += elapsed;
    // With tolerance 0.1, a carry of 0.95 steps gives floor(1.05) = 1 and leaves -0.05, which
    // later frames make up.
    const double due = std::floor(carried_ / step_ + tolerance_);
    if (due > static_cast<double>(maxSteps_)) {
        // With a cap of 4 and 10 steps due, 6 count as dropped.
        dropped_ += static_cast<long long>(due) - maxSteps_;
        carried_ = 0.0;
        return maxSteps_;
    }
    carried_ -= due * step_;
    return static_cast<int>(due);
}

}  // namespace Platform
