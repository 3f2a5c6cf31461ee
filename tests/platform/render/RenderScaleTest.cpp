// The render scale a phone draws at, from the frame times it shows.

#include "platform/render/RenderScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;

namespace {

// `seconds` of frames, each `frameMs` long.
struct Run {
    double frameMs;
    double seconds;
};

// The scale after each run, the runs played one after another.
std::vector<float> ScalesAfter(float devicePixelRatio, const std::vector<Run>& runs) {
    RenderScale scale(devicePixelRatio);
    std::vector<float> out;
    for (const Run& run : runs) {
        const int frames = static_cast<int>(run.seconds * 1000.0 / run.frameMs + 0.5);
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
        std::vector<Run> runs;
        std::vector<float> scales;
    };
    const Case cases[] = {
        {"a 3x phone draws at 2x while frames keep up", 3.0f, {{16.7, 5.0}}, {2.0f}},
        {"a 1.5x screen draws at its own ratio", 1.5f, {{16.7, 3.0}}, {1.5f}},
        {"a 1x screen with slow frames stays at 1x", 1.0f, {{30.0, 4.0}}, {1.0f}},
        {"each slow second is a step down", 3.0f, {{25.0, 1.0}, {25.0, 1.0}, {25.0, 1.0}}, {1.75f, 1.5f, 1.25f}},
        {"never below one pixel a point", 3.0f, {{40.0, 10.0}}, {1.0f}},
        {"an average just over the line steps down", 2.0f, {{18.5, 1.0}}, {1.75f}},
        {"an average just under it does not", 2.0f, {{17.5, 3.0}}, {2.0f}},
        {"one hitch in a second of quick frames is not slow", 2.0f, {{16.7, 0.9}, {60.0, 0.06}, {16.7, 2.0}},
         {2.0f, 2.0f, 2.0f}},
        {"a pause (the page hidden) is no frame at all", 2.0f, {{16.7, 0.5}, {2000.0, 4.0}, {16.7, 0.5}},
         {2.0f, 2.0f, 2.0f}},
        {"roomy frames step back up, one step per three seconds", 2.0f, {{30.0, 2.0}, {8.0, 3.0}, {8.0, 3.0}},
         {1.5f, 1.75f, 2.0f}},
        {"never above the screen's own ratio or 2x", 3.0f, {{30.0, 1.0}, {8.0, 20.0}}, {1.75f, 2.0f}},
        {"frames between roomy and slow hold the scale", 2.0f, {{30.0, 1.0}, {15.0, 10.0}}, {1.75f, 1.75f}},
        {"a slow second in between starts the count for a step up again", 2.0f,
         {{30.0, 1.0}, {8.0, 2.0}, {15.0, 1.0}, {8.0, 2.0}, {8.0, 1.0}}, {1.75f, 1.75f, 1.75f, 1.75f, 2.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScalesAfter(c.devicePixelRatio, c.runs), c.scales) << c.what << ": " << Show(ScalesAfter(c.devicePixelRatio, c.runs));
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
