// The browser's frame pacing: display refresh rates and stalls turned into
// whole logic steps.

#include "platform/core/FixedStepClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Platform;

namespace {

// Steps the clock asks for over `frames` frames shown `period` seconds apart,
// each timestamp moved by `jitter` seconds alternately early and late.
std::vector<int> StepsShown(FixedStepClock& clock, double period, int frames, double jitter = 0.0) {
    std::vector<int> steps;
    clock.Advance(100.0);
    for (int i = 1; i <= frames; ++i) {
        const double wobble = (i % 2 == 0 ? jitter : -jitter);
        steps.push_back(clock.Advance(100.0 + period * i + wobble));
    }
    return steps;
}

int Sum(const std::vector<int>& v) {
    int total = 0;
    for (int s : v) total += s;
    return total;
}

TEST(FixedStepClock, GameTimeFollowsWallTimeAtEveryRefreshRate) {
    struct Case {
        double hz;
        double jitter;
    };
    const Case cases[] = {{60, 0}, {60, 0.0015}, {120, 0}, {120, 0.0008}, {144, 0}, {90, 0.001}, {30, 0}, {50, 0}};
    for (const Case& c : cases) {
        FixedStepClock clock;
        const int frames = static_cast<int>(c.hz * 10);  // ten seconds
        const std::vector<int> steps = StepsShown(clock, 1.0 / c.hz, frames, c.jitter);
        // Ten seconds of display are ten seconds of game, give or take a step.
        EXPECT_NEAR(Sum(steps), 600, 1) << c.hz << " Hz";
        EXPECT_EQ(clock.droppedSteps(), 0) << c.hz << " Hz";
    }
}

TEST(FixedStepClock, JitterAtTheStepRateStillGivesOneStepPerFrame) {
    FixedStepClock clock;
    for (int s : StepsShown(clock, 1.0 / 60.0, 600, 0.0015)) ASSERT_EQ(s, 1);
}

TEST(FixedStepClock, FastDisplaysStepEveryOtherFrameAndSlowOnesCatchUp) {
    FixedStepClock fast;
    const std::vector<int> at120 = StepsShown(fast, 1.0 / 120.0, 8);
    for (std::size_t i = 0; i < at120.size(); ++i) EXPECT_EQ(at120[i], i % 2 == 0 ? 0 : 1) << i;

    FixedStepClock slow;
    for (int s : StepsShown(slow, 1.0 / 20.0, 10)) EXPECT_EQ(s, 3);
}

TEST(FixedStepClock, StallsAreCappedAndNotReplayed) {
    FixedStepClock clock(1.0 / 60.0, 4);
    clock.Advance(0.0);
    EXPECT_EQ(clock.Advance(5.0), 4);  // a hidden tab comes back
    EXPECT_EQ(clock.droppedSteps(), 296);
    EXPECT_EQ(clock.Advance(5.0 + 1.0 / 60.0), 1);  // and plays on at the normal pace
    EXPECT_EQ(clock.Advance(4.0), 0);               // a clock that jumps back runs nothing
    EXPECT_EQ(clock.Advance(4.0 + 1.0 / 60.0), 1);
}

}  // namespace
