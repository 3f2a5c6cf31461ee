// The headless runner as a program: its exit status on bad input, its trace
// and its determinism.

#include <nlohmann/json.hpp>

#include "game/hud/UI.h"
#include "platform/ui/Image.h"
#include "support/LevelFixture.h"
#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Result = TestSupport::SimResult;
using TestSupport::Sim;

// The closing slash matters beyond joining names: one bad-input case passes this folder itself and
// expects "fixtures/" in the message.
const std::string FIXTURES = std::string(PLENARA_TEST_DIR) + "/fixtures/";

TEST(Runner, BadInputExitsTwoWithMessageNamingThePlace) {
    struct Case {
        std::string args;
        std::string message;
    };
    // The numbers probe the edges of parsing: 10000001 is one past the limit, 99999999999999999999
    // does not fit in 64 bits, and 4294967297 is 2^32 + 1, which would turn into scene 1 if it
    // were cut to 32 bits.
    const Case cases[] = {
        {"--scene " + FIXTURES + "scenes/malformed.json", "malformed.json: line 3, column 3: syntax error"},
        {"--scene " + FIXTURES + "scenes/unknown-type.json",
         "/objects/0/components/0/type: unknown component type 'Teleporter'"},
        {"--scene " + FIXTURES + "scenes/bad-field.json",
         "/objects/0/components/0/fields/secondsPerLeg: expected a number, got a string"},
        {"--scene " + FIXTURES + "scenes/missing-template.json", "template 'NoSuchTemplate' not found"},
        {"--input " + FIXTURES + "bad.input", "bad.input:2: unknown command 'squeeze'"},
        {"--scene " + FIXTURES + "levels/covered-start.level",
         "covered-start.level:7: no face at 0 0 0 +y: it is covered by the block at 0 1 0"},
        {"--scene Atlantis", "no scene named 'Atlantis'"},
        {"--scene 99", "scene index 99 is not in the build"},
        {"--frames many", "--frames: expected a count"},
        {"--frames 99999999999999999999", "--frames: expected a count from 0 to 10000000"},
        {"--frames 10000001", "--frames: expected a count from 0 to 10000000"},
        {"--scene 4294967297", "scene index 4294967297 is not in the build"},
        {"--scene -1", "scene index -1 is not in the build"},
        {"--input " + FIXTURES, "fixtures/: not a regular file"},
        {"--input /dev/zero", "/dev/zero: not a regular file"},
        {"--scene /dev/null.level", "cannot open file (no such file)"},
        {"--warp 9", "unknown option '--warp'"},
        {"--safe-area 0,141,0", "--safe-area: expected LEFT,TOP,RIGHT,BOTTOM in pixels"},
        {"--safe-area 0,-1,0,0", "--safe-area: expected LEFT,TOP,RIGHT,BOTTOM in pixels"},
        {"--device-scale 0", "--device-scale: expected pixels per point"},
    };
    for (const Case& c : cases) {
        // The valid count goes last, so a case with a bad --frames must be refused for its first
        // value and not rescued by the later one. It also keeps the run short should a bad
        // argument be accepted.
        const Result r = Sim(c.args + " --frames 2");
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        // Only a part of the output is matched, because the messages carry paths that differ from
        // one checkout to another.
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

// Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody does
// here. The runner therefore has to look at the file's type before it opens it, on each of the
// three ways in: a JSON scene, a level and an input script. A regression would show as a hang, not
// as a wrong status.
TEST(Runner, FifosAreRefusedWithoutWaitingForAWriter) {
    const std::string dir = ::testing::TempDir() + "plenara-runner-fifo-" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    for (const char* name : {"/pipe.json", "/pipe.level", "/pipe.input"}) {
        ASSERT_EQ(::mkfifo((dir + name).c_str(), 0600), 0);
    }
    for (const std::string& args :
         {"--scene " + dir + "/pipe.json", "--scene " + dir + "/pipe.level", "--input " + dir + "/pipe.input"}) {
        const Result r = Sim(args + " --frames 2");
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("not a regular file"), std::string::npos) << args << "\n" << r.out;
    }
    std::filesystem::remove_all(dir);
}

TEST(Runner, MessagesShowUnprintableBytesEscaped) {
    const std::string file = ::testing::TempDir() + "plenara-runner-bytes-" + std::to_string(::getpid()) + ".level";
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // runner starts. The third line holds an escape sequence that clears a terminal and 0xff, a
    // byte that never occurs in valid UTF-8.
    std::ofstream(file, std::ios::binary) << "layer 0\n#\n\x1b[2J\xff\n";
    const Result r = Sim("--scene " + file + " --frames 1");
    EXPECT_EQ(r.status, 2) << r.out;
    // The doubled backslashes look for the visible text \x1b, four characters; the check after it
    // makes sure the raw escape byte did not get out as well.
    EXPECT_NE(r.out.find("unknown word '\\x1b[2J\\xff'"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    std::remove(file.c_str());
}

TEST(Runner, SampleSceneTraceShowsTasksTriggersAndTemplates) {
    const Result r = Sim("--scene " + std::string(PLENARA_CONTENT_DIR) +
                         "/scenes/sample.json --frames 90 --trace-every 30 --input " + FIXTURES + "swipe.input");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto trace = nlohmann::json::parse(r.out);
    // With 90 frames and a trace every 30, the snapshots are frames 30, 60 and 90. The ASSERT also
    // guards the indexing below.
    ASSERT_EQ(trace["frames"].size(), 3u);
    EXPECT_EQ(trace["frames"][0]["frame"], 30);
    EXPECT_EQ(trace["final"]["scene"]["name"], "sample");  // a file outside the build is named by its stem
    // Joining the log into one text makes the checks independent of where in the log a message
    // stands.
    std::string lines;
    for (const auto& line : trace["log"]) lines += line["text"].get<std::string>() + "\n";
    EXPECT_NE(lines.find("Walker entered Gate"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Walker reached point 1"), std::string::npos) << lines;
    // The flags keep the test from passing on nothing: without them, a trace that lacked either
    // object would skip its checks in silence.
    bool sawWalker = false;
    bool sawBeaconLight = false;
    for (const auto& object : trace["final"]["objects"]) {
        if (object["path"] == "Walker") {
            sawWalker = true;
            EXPECT_GE(object["components"]["Patrol"]["legsWalked"].get<int>(), 1);
        }
        if (object["path"] == "Beacon/Light") {
            sawBeaconLight = true;
            EXPECT_EQ(object["position"], nlohmann::json::parse("[2.0, 1.5, 1.0]"));
        }
    }
    EXPECT_TRUE(sawWalker);
    EXPECT_TRUE(sawBeaconLight);
}

TEST(Runner, SameInputsGiveTheSameTraceByteForByte) {
    const std::string args = "--scene 0 --frames 120 --trace-every 7 --seed 42 --input " + FIXTURES + "swipe.input";
    const Result a = Sim(args);
    const Result b = Sim(args);
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    // This run drops the seed and the script and changes the step. Had it matched too, the
    // equality above would prove nothing, as the trace could be a constant.
    const Result other = Sim("--scene 0 --frames 120 --trace-every 7 --step 0.02");
    EXPECT_NE(a.out, other.out);  // the trace does depend on what it is given
}

TEST(Runner, DeskKeysPlayTheLevelAndTheTraceHoldsEveryUndoDepth) {
    const Result r = Sim("--scene 6 --frames 400 --input " + FIXTURES +
                         "keys.input --trace-frame 150 --trace-frame 210 --trace-frame 330 --trace-frame 399"
                         " --only Character --only Box");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto trace = nlohmann::json::parse(r.out);
    ASSERT_EQ(trace["frames"].size(), 4u);
    struct Expected {
        int steps, undos, depth;
        float target;
        std::string state;
    };
    // One row for each --trace-frame, in order. The first two depths are the start plus steps less
    // undos: 1 + 1 - 0 = 2, then 1 + 1 - 1 = 1. In the third that sum gives 2 while the depth is
    // 3, in the row where the camera's target has gone to 90, so the depth cannot be worked out
    // from the two counters alone.
    const Expected expected[] = {{1, 0, 2, 0, "InProgress"},
                                 {1, 1, 1, 0, "InProgress"},
                                 {2, 1, 3, 90, "InProgress"},
                                 {2, 1, 3, 90, "QuitToMenu"}};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& frame = trace["frames"][i];
        SCOPED_TRACE("frame " + frame["frame"].dump());
        const auto& game = frame["game"];
        EXPECT_EQ(game["stepsCount"], expected[i].steps);
        EXPECT_EQ(game["undosCount"], expected[i].undos);
        EXPECT_EQ(game["undoDepth"], expected[i].depth);
        EXPECT_EQ(game["cameraRotationHorizontalTarget"], expected[i].target);
        EXPECT_EQ(game["state"], expected[i].state);
        int boxes = 0;
        for (const auto& object : frame["objects"]) {
            // Objects without components get an empty object in place of an exception. The
            // contains() tests below are needed because operator[] on a const json with a missing
            // key is undefined behaviour.
            const auto& components = object.value("components", nlohmann::json::object());
            if (components.contains("Character")) {
                EXPECT_EQ(components["Character"]["undoDepth"], expected[i].depth);
            }
            if (!components.contains("PhysicsObject")) continue;
            ++boxes;
            EXPECT_EQ(components["PhysicsObject"]["undoDepth"], expected[i].depth) << object["path"];
        }
        // Exactly one box must have been compared in each frame; a filter that dropped it would
        // otherwise leave its depth unchecked.
        EXPECT_EQ(boxes, 1);
    }
}

TEST(Runner, TheTestersStairsRimScriptOnTheOldLevel43LeavesTheCreatureOnItsNode) {
    const Result r = Sim("--scene " + FIXTURES + "levels/top-first.level --frames 3700 --only Character --input " +
                         FIXTURES + "stairs-rim-43.input");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto final = nlohmann::json::parse(r.out)["final"];
    EXPECT_EQ(final["game"]["waitingForStepToComplete"], false);
    for (const auto& object : final["objects"]) {
        if (object["path"] != "Character") continue;
        EXPECT_EQ(object["components"]["Character"]["isMoving"], false);
        EXPECT_EQ(object["components"]["Character"]["node"], "Block 1 0 0/CenterPoint +y");
        // The block's centre is at 1 0 0 and its top face half a cell higher, so standing on the
        // +y node means exactly y = 0.5.
        EXPECT_EQ(object["position"], nlohmann::json::array({1.0, 0.5, 0.0}));
        // Leaving here is the passing end; a loop that runs out without meeting the creature
        // reaches the failure below.
        return;
    }
    ADD_FAILURE() << "no creature in the trace";
}

// The level is laid out twice: once in this process, to learn where the button's centre falls, and
// once in the runner, which gets a tap at that point. Size, scale and insets set here must equal
// the runner's flags below, or the tap lands beside the button.
TEST(Runner, ANotchedPhoneScreenPutsTheButtonsInsideItsSafeArea) {
    // The undo button's place on a 1170x2532 screen at three pixels a point,
    // with a notch and a home bar, as the level lays it out in process.
    TestSupport::LevelScene layout{std::string(PLENARA_TEST_DIR) + "/../content/levels/06.level", 6};
    ASSERT_EQ(layout.error, "");
    Platform::Input& screen = layout.engine.input();
    screen.SetScreenSize(1170, 2532);
    screen.SetDeviceScale(3.0f);
    screen.SetSafeAreaInsets({0.0f, 141.0f, 0.0f, 102.0f});
    const Platform::Transform* undo = layout.engine.FindObjectOfType<Plenara::UI>()->transform().Find("SafeArea/Undo");
    const Platform::ScreenRect rect = undo->gameObject().GetComponent<Platform::Image>()->GetScreenRect();
    // Screen y grows upwards from the bottom edge, so the lower inset of 102 pixels is the one to
    // clear. The height asked for is 44 points, at three pixels each 132 pixels.
    EXPECT_GE(rect.min.y, 102.0f);
    EXPECT_GE(rect.size().y, 44.0f * 3.0f);
    const Platform::Vector2 at = rect.center();

    const TestSupport::TempFolder dir;
    const std::string script = (dir / "notch.input").string();
    // The key makes a step at frame 200 and the tap comes 60 frames later, so that there is a step
    // to take back.
    std::ofstream(script) << "@200 key right\n@260 tap 3 " << at.x << " " << at.y << "\n";
    const Result r = Sim("--scene 6 --frames 320 --screen 1170x2532 --device-scale 3 --safe-area 0,141,0,102 --input " +
                         script + " --only Character");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto trace = nlohmann::json::parse(r.out);
    EXPECT_EQ(trace["settings"]["safeArea"], nlohmann::json::array({0.0, 141.0, 0.0, 102.0}));
    // An undo does not lower stepsCount, so one step taken back reads as one step and one undo.
    EXPECT_EQ(trace["final"]["game"]["stepsCount"], 1);
    EXPECT_EQ(trace["final"]["game"]["undosCount"], 1);
}

}  // namespace

TEST(Runner, TheTraceListsFeedbackAsPresentationNotSteps) {
    // The fixture's start has a wall ahead (up-left) and no way up-right.
    const TestSupport::TempFolder dir;
    std::ofstream(dir / "refusals.input") << "@100 key w\n@130 key a\n";
    const Result r =
        Sim("--scene " + FIXTURES + "levels/refusals.level --frames 200 --input " + (dir / "refusals.input").string());
    ASSERT_EQ(r.status, 0) << r.out;
    const auto trace = nlohmann::json::parse(r.out);
    // The whole list is compared, so an extra, missing or reordered entry fails. The refusal is
    // listed on the frame of its key, 100, while the wall comes four frames after its key at 130.
    const auto expected = nlohmann::json::parse(R"([
        {"frame": 100, "kind": "refused", "direction": [0, 0, -1]},
        {"frame": 134, "kind": "wall", "direction": [1, 0, 0]}])");
    EXPECT_EQ(trace["feedback"], expected);
    EXPECT_EQ(trace["final"]["game"]["stepsCount"], 1);  // the wall's turn is a step, the refusal is not
}
