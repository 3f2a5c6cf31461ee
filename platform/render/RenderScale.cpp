/*
 * Sums frame times into a window and, once it fills, moves the scale at most one step by the
 * window's average.
 */
#include "platform/render/RenderScale.h"

#include <algorithm>

namespace Platform {

// A ratio of 3 gives a range of 1 to 2; 0.75 pins both ends at 0.75, as bottom_ must not exceed
// top_.
RenderScale::RenderScale(float devicePixelRatio)
    : top_(std::clamp(devicePixelRatio, 0.5f, MAX_SCALE)), bottom_(std::min(MIN_SCALE, top_)), scale_(top_) {}

bool RenderScale::AddFrame(double seconds) {
    if (seconds <= 0.0 || seconds > LONGEST_FRAME_SECONDS) return false;
    windowSum_ += seconds;
    ++windowFrames_;
    if (windowSum_ < WINDOW_SECONDS) return false;
    const float before = scale_;
    EndWindow();
    // False too when a step was stopped at either end.
    return scale_ != before;
}

void RenderScale::EndWindow() {
    lastAverage_ = windowSum_ / windowFrames_;
    windowSum_ = 0.0;
    windowFrames_ = 0;
    if (lastAverage_ > SLOW_FRAME_SECONDS) {
        roomyWindows_ = 0;
        scale_ = std::max(bottom_, scale_ - STEP);
    } else if (lastAverage_ < ROOMY_FRAME_SECONDS) {
        if (++roomyWindows_ < ROOMY_WINDOWS_TO_STEP_UP) return;
        roomyWindows_ = 0;
        scale_ = std::min(top_, scale_ + STEP);
    } else {
        roomyWindows_ = 0;
    }
}

}  // namespace Platform
