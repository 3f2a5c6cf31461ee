// The runner's solver outputs: the solution as an input script that passes the
// level when replayed, and the hint from where a run leaves the level.

#include "support/SimProcess.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using TestSupport::Sim;

// Lines that do not start with a brace are skipped, so the program may print other text around its
// result. Parsing does not throw: a broken line gives a discarded value and no matching line gives
// null, and is_object() is false for both.
nlohmann::json FirstJsonLine(const std::string& out) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '{') return nlohmann::json::parse(line, nullptr, false);
    }
    return nullptr;
}

// The solver writes a script and prints its result, then a second run replays that script for the
// number of frames the first one printed. Script, frame count and solution are thereby checked
// against the real game.
TEST(SolutionRunner, TheEmittedScriptPassesTheLevelWhenReplayed) {
    for (int level : {4, 6, 8}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string script = ::testing::TempDir() + "/solution-" + std::to_string(level) + ".input";
        const auto solved = Sim("--scene " + std::to_string(level) + " --solve --emit-input " + script);
        ASSERT_EQ(solved.status, 0) << solved.out;
        const nlohmann::json found = FirstJsonLine(solved.out);
        ASSERT_TRUE(found.is_object()) << solved.out;
        EXPECT_EQ(found["shortest"], found["swipes"].size());
        EXPECT_EQ(found["par"], found["shortest"]);  // the shipped level's par line holds
        std::ifstream in(script);
        std::stringstream text;
        text << in.rdbuf();
        // One gesture a swipe, named after it.
        for (const auto& swipe : found["swipes"]) {
            EXPECT_NE(text.str().find("# " + swipe.get<std::string>()), std::string::npos) << text.str();
        }
        const std::size_t frames = solved.out.find("--frames ");
        ASSERT_NE(frames, std::string::npos) << solved.out;
        // "--frames " is 9 characters long, so the count starts 9 past the match and runs to the
        // end of the line: "--frames 320" gives "320".
        const std::string count = solved.out.substr(frames + 9, solved.out.find('\n', frames) - frames - 9);
        // No object has this name, which keeps objects out of the trace; the checks below need
        // only its game part.
        const auto replayed = Sim("--scene " + std::to_string(level) + " --input " + script + " --frames " + count +
                                  " --only NoSuchObject");
        ASSERT_EQ(replayed.status, 0) << replayed.out;
        const nlohmann::json trace = nlohmann::json::parse(replayed.out, nullptr, false);
        ASSERT_TRUE(trace.is_object());
        EXPECT_EQ(trace["final"]["game"]["state"], "LevelCompleted");
        EXPECT_EQ(trace["final"]["game"]["stepsCount"], found["shortest"]);
    }
}

TEST(SolutionRunner, TheHintComesFromWhereTheRunLeftTheLevel) {
    const auto atStart = Sim("--scene 6 --hint");
    ASSERT_EQ(atStart.status, 0) << atStart.out;
    const nlohmann::json first = FirstJsonLine(atStart.out);
    EXPECT_EQ(first["hint"], "step");
    EXPECT_EQ(first["swipesLeft"], 4);
    // Two swipes of the way taken by a script: two fewer to go.
    const std::string script = ::testing::TempDir() + "/two-steps.input";
    // The steps are 40 frames apart, and the run of 200 frames leaves 60 after the second one, so
    // the hint is asked for once both are done: 4 swipes less 2 leaves 2.
    std::ofstream(script) << "@100 key left\n@140 key left\n";
    const auto later = Sim("--scene 6 --input " + script + " --frames 200 --hint");
    ASSERT_EQ(later.status, 0) << later.out;
    EXPECT_EQ(FirstJsonLine(later.out)["swipesLeft"], 2);
}

}  // namespace
