// When the screen is kept on: the game's sleep time-out from the last input.

#include "platform/services/Application.h"
#include "platform/services/ScreenAwake.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Platform;

// Replays timed frames through ScreenAwake and checks after each whether the screen should be on,
// with the time-out measured from the last input and the first frame counting as one.
TEST(ScreenAwake, StaysOnUntilTheTimeOutHasPassedSinceTheLastInput) {
    struct Frame {
        double now;
        bool input;
        bool awake;
    };
    struct Case {
        const char* what;
        int sleepTimeout;
        std::vector<Frame> frames;
    };
    // The time-out ends exactly on its limit: with 30 s the screen is on at 29.9 and off at 30.0,
    // and an input at 20.0 moves that limit to 50.0.
    const Case cases[] = {
        {"the start counts as input", 30, {{0.0, false, true}, {29.9, false, true}, {30.0, false, false}}},
        {"each input starts the time-out again",
         30,
         {{0.0, false, true}, {20.0, true, true}, {49.9, false, true}, {50.0, false, false}}},
        {"the next touch after it went dark turns it on again",
         30,
         {{0.0, false, true}, {31.0, false, false}, {40.0, true, true}, {69.9, false, true}, {70.0, false, false}}},
        {"a finger held keeps it on",
         5,
         {{0.0, true, true}, {4.0, true, true}, {8.0, true, true}, {12.9, false, true}}},
        {"never sleep holds it on without input",
         SleepTimeout::NeverSleep,
         {{0.0, false, true}, {3600.0, false, true}}},
        {"the system's setting never holds it", SleepTimeout::SystemSetting, {{0.0, true, false}, {1.0, true, false}}},
    };
    for (const Case& c : cases) {
        // The time of the last input is carried from one Update to the next, so each case needs a
        // new object.
        ScreenAwake screen;
        for (const Frame& f : c.frames) {
            EXPECT_EQ(screen.Update(f.now, f.input, c.sleepTimeout), f.awake) << c.what << " at " << f.now << " s";
        }
    }
}
