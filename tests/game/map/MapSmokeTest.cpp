// The whole loop in the headless runner, as a player meets it: a fresh
// profile plays the intro, level 1 opens and is solved by swipes the solver
// found, the map comes back with the line to level 2 drawn, and a tap on
// level 2 starts it.

#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

using nlohmann::json;

constexpr int INTRO_FRAMES = 1084;    // 18 s and the frame of the load
constexpr int LEVEL_SETTLES = 300;    // the level's entrance is over
constexpr int FRAMES_PER_SWIPE = 50;  // one step and its settling
constexpr int MAP_AT_REST = 200;      // the camera's rise and the new line are done

json RunSim(const std::string& args) {
    const TestSupport::SimResult r = TestSupport::Sim(args);
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 500);
    return json::parse(r.out.substr(r.out.find('{')), nullptr, false);
}

std::string SwipeScript(const json& swipes, int firstFrame) {
    const std::map<std::string, std::pair<int, int>> way = {
        {"topLeft", {-110, 110}}, {"topRight", {110, 110}}, {"bottomRight", {110, -110}}, {"bottomLeft", {-110, -110}}};
    std::string script;
    int frame = firstFrame;
    for (const auto& s : swipes) {
        const auto [dx, dy] = way.at(s.get<std::string>());
        script += "@" + std::to_string(frame) + " swipe 0 270 480 " + std::to_string(270 + dx) + " " +
                  std::to_string(480 + dy) + " 6\n";
        frame += FRAMES_PER_SWIPE;
    }
    return script;
}

int SecondMapStart(const json& trace) {
    int starts = 0;
    for (const auto& line : trace["log"]) {
        if (line["text"].get<std::string>().rfind("Levels available: ", 0) == 0 && ++starts == 2)
            return line["frame"].get<int>();
    }
    return -1;
}

TEST(MapSmokeTest, FreshProfileIntroLevelOneBackOnTheMapAndLevelTwo) {
    const json solution = RunSim("--scene 1 --solve");
    ASSERT_TRUE(solution.value("solved", false));
    const TestSupport::TempFolder dir;
    const std::string script = SwipeScript(solution["swipes"], INTRO_FRAMES + LEVEL_SETTLES);
    const int afterSwipes =
        INTRO_FRAMES + LEVEL_SETTLES + FRAMES_PER_SWIPE * static_cast<int>(solution["swipes"].size());
    std::ofstream(dir / "level1.input") << script;

    // Where the map comes back depends on the level's own animations: find it first.
    const json first = RunSim("--scene 0 --frames " + std::to_string(afterSwipes + 900) + " --input " +
                              (dir / "level1.input").string() + " --only LevelSelection");
    const int mapFrame = SecondMapStart(first);
    ASSERT_GT(mapFrame, afterSwipes - FRAMES_PER_SWIPE) << first["log"].dump();

    const int tapFrame = mapFrame + MAP_AT_REST;
    std::ofstream(dir / "loop.input") << script << "@" << tapFrame << " tap 0 270 480\n";
    const json loop =
        RunSim("--scene 0 --frames " + std::to_string(tapFrame + 200) + " --input " + (dir / "loop.input").string() +
               " --trace-frame " + std::to_string(tapFrame - 1) + " --only \"Level - index 2\" --only LevelSelection");

    ASSERT_EQ(loop["frames"].size(), 1u);
    const json& onMap = loop["frames"][0];
    EXPECT_EQ(onMap["scene"]["index"], 0);
    bool lineDrawn = false;
    for (const auto& object : onMap["objects"]) {
        if (object["path"] == "Level - index 2" && object.contains("components"))
            lineDrawn = object["components"]["LevelSelector"]["lines"] == 1;
        if (object["path"] == "LevelSelection") {
            EXPECT_EQ(object["components"]["LevelSelectionController"]["selectedLevelIndex"], 2);
        }
    }
    EXPECT_TRUE(lineDrawn) << onMap.dump().substr(0, 800);
    EXPECT_EQ(loop["preferences"]["LEVEL_COMPLETED"], 1);
    EXPECT_EQ(loop["preferences"]["LINES_DRAWN_TO_LEVEL"], 2);
    EXPECT_EQ(loop["final"]["scene"]["index"], 2);
    bool loading = false;
    for (const auto& line : loop["log"]) loading = loading || line["text"] == "Loading level: 2...";
    EXPECT_TRUE(loading);
}

}  // namespace
