#pragma once
// Turns a progress value into a position along a path: either a list of points
// spread evenly over the progress range, or a list of timed, eased keys.
//
// Both interpolations are unclamped: progress outside 0..1 extends the first
// or last segment instead of stopping at its end, so an overshooting curve
// keeps moving along the path.
// The value type only needs subtraction, scaling by float and addition.

#include "game/anim/AnimationKey.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Plenara {

class AnimationHelper {
public:
    AnimationHelper() = delete;

    // Points sit at progress 0, 1/(n-1), ..., 1. Needs at least two points.
    template <typename T>
    static T ListLerpUnclamped(const std::vector<T>& points, float t);

    // t is a fraction of the largest key time. Keys may come in any order;
    // of keys sharing a time, the later one in the list starts the next
    // segment. The caller's list is left as it is. Needs at least one key.
    template <typename T>
    static T TimeListLerpUnclamped(const std::vector<AnimationKey<T>>& keys, float t);

    // Index of the segment start for progress t over ascending times: the
    // last index whose time / largest time is at most t, else 0.
    static int CalculateListTimeIndex(const std::vector<float>& times, float t);

    // Progress within the segment from times[a] to times[b]; 0 for a segment
    // of zero length.
    static float CalculateTimeDeltaInList(const std::vector<float>& times, int a, int b, float t);

    // Start index of the even-spaced segment holding t, clamped to the
    // existing segments so that t outside 0..1 extends the end segments.
    template <typename T>
    static int CalculateListLerpStartIndex(const std::vector<T>& points, float t);

    // Unclamped fraction of t within the segment CalculateListLerpStartIndex picks.
    template <typename T>
    static float CalculateLerpInBetweenIndexes(const std::vector<T>& points, float t);

private:
    template <typename T>
    static T LerpUnclamped(const T& a, const T& b, float f) {
        return a + (b - a) * f;
    }
};

template <typename T>
int AnimationHelper::CalculateListLerpStartIndex(const std::vector<T>& points, float t) {
    const int lastSegment = static_cast<int>(points.size()) - 2;
    const float index = std::floor(static_cast<float>(points.size() - 1) * t);
    // Written so that a NaN progress falls on the first segment instead of
    // reaching an undefined float-to-int conversion.
    if (!(index > 0.0f)) return std::min(0, lastSegment);
    if (index >= static_cast<float>(lastSegment)) return lastSegment;
    return static_cast<int>(index);
}

template <typename T>
float AnimationHelper::CalculateLerpInBetweenIndexes(const std::vector<T>& points, float t) {
    const int start = CalculateListLerpStartIndex(points, t);
    return static_cast<float>(points.size() - 1) * t - static_cast<float>(start);
}

template <typename T>
T AnimationHelper::ListLerpUnclamped(const std::vector<T>& points, float t) {
    const int last = static_cast<int>(points.size()) - 1;
    const int start = CalculateListLerpStartIndex(points, t);
    const int end = std::min(start + 1, last);
    const float fraction = CalculateLerpInBetweenIndexes(points, t);
    return LerpUnclamped(points[static_cast<std::size_t>(start)], points[static_cast<std::size_t>(end)], fraction);
}

template <typename T>
T AnimationHelper::TimeListLerpUnclamped(const std::vector<AnimationKey<T>>& keys, float t) {
    std::vector<AnimationKey<T>> sorted(keys);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const AnimationKey<T>& a, const AnimationKey<T>& b) { return a.time < b.time; });
    std::vector<float> times;
    times.reserve(sorted.size());
    for (const AnimationKey<T>& key : sorted) times.push_back(key.time);

    const int last = static_cast<int>(sorted.size()) - 1;
    const int start = CalculateListTimeIndex(times, t);
    const int end = std::min(start + 1, last);
    const AnimationKey<T>& from = sorted[static_cast<std::size_t>(start)];
    // At or past the last key there is no segment left: hold its value exactly.
    if (start == end) return from.value;

    float fraction = CalculateTimeDeltaInList(times, start, end, t);
    if (from.easingFunction) fraction = from.easingFunction(fraction);
    return LerpUnclamped(from.value, sorted[static_cast<std::size_t>(end)].value, fraction);
}

}  // namespace Plenara
