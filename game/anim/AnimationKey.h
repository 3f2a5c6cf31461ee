#pragma once
// One keyframe of a timed motion: where the motion is at a given time, and the
// curve it follows from here to the next key.

#include "game/anim/Easing.h"

#include <utility>

namespace Plenara {

template <typename T>
struct AnimationKey {
    // Only ratios matter: a list's times are divided by its largest time.
    float time;
    T value;
    // Shapes the segment that starts at this key; empty means linear.
    EasingFunction easingFunction;

    AnimationKey(float keyTime, T keyValue, EasingFunction easing = {})
        : time(keyTime), value(std::move(keyValue)), easingFunction(std::move(easing)) {}
};

}  // namespace Plenara
