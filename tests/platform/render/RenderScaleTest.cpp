// The render scale a phone draws at, from the frame times it shows.

#include "platform/render/RenderScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Frame times a binary fraction of a second long, so a run of whole seconds
// ends exactly where the controller's one-second windows do.
constexpr double SLOW = 31.25;     // ms: 32 a second, a 60 Hz refresh missed
constexpr double MIDDLE = 15.625;  // ms: between roomy and slow
constexpr double ROOMY = 7.8125;   // ms: 128 a second, time to spare

// `seconds` of frames, each `frameMs` long.
struct Stretch {
    double frameMs;
    double seconds;
};

// The scale after each stretch, the stretches played one after another.
std::vector<float> ScalesAfter(float devicePixelRatio, const std::vector<Stretch>& runs) {
    RenderScale scale(devicePixelRatio);
    std::vector<float> out;
    for (const Stretch& run : runs) {
        const int frames = static_cast<int>(std::ceil(run.seconds * 1000.0 / run.frameMs));
        for (int i = 0; i < frames; ++i) scale.AddFrame(run.frameMs / 1000.0);
        out.push_back(scale.scale());
    }
    return out;
}

std::string Show(const std::vector<float>& v) {
    std::string s;
    for (float f : v) s += std::to_string(f).substr(0, 4) + " ";
    return s;
}

}  // namespace

TEST(RenderScale, FrameTimesStepTheScale) {
    struct Case {
        const char* what;
        float devicePixelRatio;
        std::vector<Stretch> runs;
        std::vector<float> scales;
    };
    const Case cases[] = {
        {"a 3x phone draws at 2x while frames keep up", 3.0f, {{MIDDLE, 5.0}}, {2.0f}},
        {"a 1.5x screen draws at its own ratio", 1.5f, {{MIDDLE, 3.0}}, {1.5f}},
        {"a 1x screen with slow frames stays at 1x", 1.0f, {{SLOW, 4.0}}, {1.0f}},
        {"each slow second is a step down", 3.0f, {{SLOW, 1.0}, {SLOW, 1.0}, {SLOW, 1.0}}, {1.75f, 1.5f, 1.25f}},
        {"never below one pixel a point", 3.0f, {{SLOW, 10.0}}, {1.0f}},
        {"an average just over the line steps down", 2.0f, {{18.5, 1.0}}, {1.75f}},
        {"an average just under it does not", 2.0f, {{17.5, 3.0}}, {2.0f}},
        {"one hitch in a second of quick frames is not slow",
         2.0f,
         {{16.7, 0.9}, {60.0, 0.06}, {16.7, 2.0}},
         {2.0f, 2.0f, 2.0f}},
        {"a pause (the page hidden) is no frame at all",
         2.0f,
         {{16.7, 0.5}, {2000.0, 4.0}, {16.7, 0.5}},
         {2.0f, 2.0f, 2.0f}},
        {"roomy frames step back up, one step per three seconds",
         2.0f,
         {{SLOW, 2.0}, {ROOMY, 3.0}, {ROOMY, 3.0}},
         {1.5f, 1.75f, 2.0f}},
        {"two roomy seconds are not yet enough", 2.0f, {{SLOW, 1.0}, {ROOMY, 2.0}}, {1.75f, 1.75f}},
        {"never above the screen's own ratio or 2x", 3.0f, {{SLOW, 1.0}, {ROOMY, 20.0}}, {1.75f, 2.0f}},
        {"frames between roomy and slow hold the scale", 2.0f, {{SLOW, 1.0}, {MIDDLE, 10.0}}, {1.75f, 1.75f}},
        {"a second between roomy and slow starts the count for a step up again",
         2.0f,
         {{SLOW, 1.0}, {ROOMY, 2.0}, {MIDDLE, 1.0}, {ROOMY, 2.0}, {ROOMY, 1.0}},
         {1.75f, 1.75f, 1.75f, 1.75f, 2.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScalesAfter(c.devicePixelRatio, c.runs), c.scales)
            << c.what << ": " << Show(ScalesAfter(c.devicePixelRatio, c.runs));
    }
}

TEST(RenderScale, ReportsAChangeOnceAndTheAverageBehindIt) {
    RenderScale scale(2.0f);
    int changes = 0;
    for (int i = 0; i < 40; ++i) changes += scale.AddFrame(0.025) ? 1 : 0;
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.75f);
    EXPECT_NEAR(scale.lastAverage(), 0.025, 1e-9);
}
