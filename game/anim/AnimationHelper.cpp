#include "game/anim/AnimationHelper.h"

#include <cstddef>

namespace Plenara {

int AnimationHelper::CalculateListTimeIndex(const std::vector<float>& times, float t) {
    const float largest = times.back();
    // Scanning downwards makes the later of several keys with one time win,
    // so it starts the next segment while the earlier one only ends the last.
    for (int i = static_cast<int>(times.size()) - 1; i >= 0; --i) {
        if (t >= times[static_cast<size_t>(i)] / largest) return i;
    }
    return 0;
}

float AnimationHelper::CalculateTimeDeltaInList(const std::vector<float>& times, int a, int b, float t) {
    const float from = times[static_cast<size_t>(a)];
    const float span = times[static_cast<size_t>(b)] - from;
    if (span == 0.0f) return 0.0f;
    return (times.back() * t - from) / span;
}

}  // namespace Plenara
