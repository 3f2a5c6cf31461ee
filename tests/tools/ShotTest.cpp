// The runner's --shot: frames to PNG files without a display, and the one
// line it says when it cannot.

#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#ifdef PLENARA_HAVE_FRAME_CAPTURE
#include "platform/backends/gles3/headless/PngFile.h"
#endif

namespace {

// The status for a machine that cannot draw at all. It differs from the 2 of a real failure, so
// the tests that need pictures can skip on it without hiding faults.
constexpr int EXIT_NO_RENDERER = 3;

using Result = TestSupport::SimResult;
using TestSupport::Sim;

}  // namespace

// Frames count from 1, so 0 is refused, and with --frames 10 the first frame out of range is 11.
TEST(RunnerShot, BadShotArgumentsExitTwoNamingTheFault) {
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--shot 5", "--shot: expected FRAME:PATH"},
        {"--shot 0:a.png", "--shot: expected FRAME:PATH with a frame number >= 1"},
        {"--shot 7:", "--shot: expected FRAME:PATH"},
        {"--shot x:a.png", "--shot: expected FRAME:PATH"},
        {"--frames 10 --shot 11:a.png", "--shot: frame 11 is past the last frame (10)"},
    };
    for (const Case& c : cases) {
        const Result r = Sim("--scene 1 " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

// One picture comes from the middle of the run and one from its last frame, 12, which still has to
// be written before the program ends.
TEST(RunnerShot, WritesThePicturesAskedForAtTheScreenSize) {
    const TestSupport::TempFolder dir;
    const std::string first = (dir / "a.png").string();
    const std::string second = (dir / "b.png").string();
    const Result r = Sim("--scene 1 --frames 12 --screen 90x160 --shot 3:" + first + " --shot 12:" + second);
    // This has to come before the status assertion, which would otherwise report a missing
    // renderer as a failure.
    if (r.status == EXIT_NO_RENDERER) GTEST_SKIP() << r.out;
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("plenara-sim:"), std::string::npos) << r.out;
#ifdef PLENARA_HAVE_FRAME_CAPTURE
    for (const std::string& path : {first, second}) {
        Platform::Gles::RgbaImage image;
        // ReadPng returns its error as text, so an empty string means that the picture was
        // decoded.
        ASSERT_EQ(Platform::Gles::ReadPng(path, image), "") << path;
        EXPECT_EQ(image.width, 90);
        EXPECT_EQ(image.height, 160);
    }
#endif
}

// The run itself is valid and only the target folder is missing; the failure has to show in the
// exit status, not just in a message.
TEST(RunnerShot, AShotThatCannotBeWrittenFailsTheRun) {
    const Result r = Sim("--scene 1 --frames 2 --screen 32x32 --shot 2:/nonexistent-folder/x.png");
    if (r.status == EXIT_NO_RENDERER) GTEST_SKIP() << r.out;
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("cannot write /nonexistent-folder/x.png"), std::string::npos) << r.out;
}

TEST(RunnerShot, WithoutShotsTheRunnerNeverTouchesGL) {
    // No display, no EGL device: a plain run still works and says nothing about GL.
    const TestSupport::TempFolder dir;
    // The trace goes to a file, which leaves the output empty unless the runner has something to
    // say.
    const Result r = Sim("--scene 1 --frames 3 --out " + (dir / "trace.json").string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}
