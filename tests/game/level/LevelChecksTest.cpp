// Every level of the build keeps its promises: it loads cleanly, it can be
// passed, its par is the solver's shortest way, from its start pose it fits a
// portrait phone screen with the creature, the diamond and every block clear
// of the buttons, no two things share a cell, and a level that says it
// needs a box or a flip cannot be passed without one, one that needs a detour
// cannot be passed by always closing in on the diamond, and one that needs a
// push back cannot be passed without pushing a box back the way it came. One test per level, so
// the levels are checked side by side; the list comes from the build itself.

#include "game/GameComponents.h"
#include "game/level/FastSolver.h"
#include "game/level/Game.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelGeometry.h"
#include "game/level/LevelSolver.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "support/LevelFixture.h"
#include "support/StartFraming.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::LevelScene;
using TestSupport::MeasureStartFraming;
using TestSupport::StartFraming;

namespace {

struct BuildLevel {
    int index = 0;
    std::string path;
};

void PrintTo(const BuildLevel& level, std::ostream* out) { *out << level.path; }

// The build's scenes that are level files, read from the build settings.
std::vector<BuildLevel> LevelsInTheBuild() {
    Platform::Engine engine;
    std::vector<BuildLevel> levels;
    if (engine.scenes().LoadBuildSettings(engine.contentDir() / Plenara::BUILD_FILE)) return levels;
    const std::vector<Platform::SceneEntry>& scenes = engine.scenes().buildScenes();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].path.extension() != ".level") continue;
        const std::filesystem::path path =
            scenes[i].path.is_absolute() ? scenes[i].path : engine.contentDir() / scenes[i].path;
        levels.push_back({static_cast<int>(i), path.string()});
    }
    return levels;
}

// Solves a description built into a fresh engine outside the build, its boxes
// standing like walls unless `pushing`, every swipe kept to `rule` if one is given.
SolveResult SolveDescription(const LevelDescription& level, bool pushing = true, StepRule rule = {}) {
    SolveLimits limits;
    limits.rule = std::move(rule);
    return FastSolver(level, pushing).Solve(limits);
}

// Solves it with no swipe allowed to end farther from the diamond than it began.
SolveResult SolveClosingIn(const LevelDescription& level) {
    return SolveDescription(level, true, LevelSolver::NeverFartherFrom(LevelGeometry::NodePosition(level.goal.face)));
}

std::string CellText(const Cell& c) {
    return std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z);
}

// The cells that hold two things: a block, stairs or box and the creature, the
// goal or a tile standing in front of a face, or two of those in one place.
std::vector<std::string> SharedCells(const LevelDescription& level) {
    std::vector<std::string> faults;
    std::map<Cell, std::string, CellLess> marks;
    auto place = [&](const FaceMark& mark, const std::string& what) {
        const Cell air = mark.face.cell + mark.face.normal;
        if (level.KindAt(air)) faults.push_back(what + " at " + CellText(air) + " stands inside a block or box");
        const auto [at, fresh] = marks.emplace(air, what);
        if (!fresh) faults.push_back(what + " and " + at->second + " share cell " + CellText(air));
    };
    place(level.start, "the start");
    place(level.goal, "the goal");
    for (const FaceMark& flip : level.flips) place(flip, "a flip tile");
    // A half step reaches into every cell its cube overlaps.
    for (const HalfStep& step : level.steps) {
        const LevelGeometry::Bounds cube = LevelGeometry::StepBounds(step);
        for (const auto& [cell, what] : marks) {
            const LevelGeometry::Bounds air = LevelGeometry::CellBounds(cell);
            bool inside = true;
            for (int i = 0; i < 3; ++i) inside = inside && cube.min[i] < air.max[i] && air.min[i] < cube.max[i];
            if (inside) faults.push_back(what + " at " + CellText(cell) + " has the step at " + CellText(step.place));
        }
    }
    return faults;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

class LevelCheck : public ::testing::TestWithParam<BuildLevel> {
protected:
    void SetUp() override { ASSERT_EQ(LevelFile::Load(GetParam().path, level).Text(), ""); }
    LevelDescription level;
};

TEST_P(LevelCheck, LoadsCleanlyWithOneThingPerCell) {
    LevelScene scene = LevelScene::Shipped(GetParam().index);
    ASSERT_EQ(scene.error, "");
    scene.Frames(1);
    Game::Instance(scene.engine)->SettleEntry();
    for (const Platform::LogLine& line : scene.engine.log().Lines()) {
        EXPECT_NE(line.level, Platform::LogLevel::Error) << "logged while loading: " << line.text;
    }
    EXPECT_TRUE(scene.engine.contentErrors().empty());
    EXPECT_TRUE(SharedCells(level).empty()) << Join(SharedCells(level));
}

// Once the level has dropped in, at each quarter turn from the start pose:
// every block inside a portrait screen and between the buttons' bands, the
// creature and the diamond too.
TEST_P(LevelCheck, FitsAPortraitScreenFromItsStart) {
    LevelScene scene = LevelScene::Shipped(GetParam().index);
    ASSERT_EQ(scene.error, "");
    scene.Frames(1);
    const StartFraming framing = MeasureStartFraming(scene, level);
    const Game& game = *Game::Instance(scene.engine);
    const std::string camera = "at camera distance " + std::to_string(game.GetCameraDistanceForLevel()) + ", around " +
                               std::to_string(game.CameraAroundForLevel()) +
                               " (a 'camera' line after 'par' chooses them): ";
    EXPECT_GE(framing.blockMargin, 0.0f) << camera << framing.worstBlock << " is off the screen";
    EXPECT_GE(framing.blockBandMargin, 0.0f) << camera << framing.worstBlockInBand << " is under the buttons";
    EXPECT_GE(framing.markMargin, 0.0f) << camera << framing.worstMark << " is off the screen or under the buttons";
}

TEST_P(LevelCheck, ParIsTheShortestWayAndNeedsHold) {
    const SolveResult solved = SolveDescription(level);
    ASSERT_TRUE(solved.solved) << "no way to the goal among " << solved.statesVisited << " states";
    EXPECT_EQ(level.par, static_cast<int>(solved.swipes.size()))
        << "the shortest way takes " << solved.swipes.size() << " swipes: write 'par " << solved.swipes.size()
        << "' in " << GetParam().path;
    if (level.needsBox) {
        const SolveResult walked = SolveDescription(level, false);
        EXPECT_FALSE(walked.solved) << "'needs box', yet without pushing it takes " << walked.swipes.size()
                                    << " swipes";
        EXPECT_TRUE(walked.solved || walked.exhausted) << "the search without pushing gave up";
    }
    if (level.needsFlip) {
        LevelDescription withoutFlips = level;
        withoutFlips.flips.clear();
        const SolveResult walked = SolveDescription(withoutFlips);
        EXPECT_FALSE(walked.solved) << "'needs flip', yet without flips it takes " << walked.swipes.size() << " swipes";
        EXPECT_TRUE(walked.solved || walked.exhausted) << "the search without flips gave up";
    }
    if (level.needsDetour) {
        const SolveResult direct = SolveClosingIn(level);
        EXPECT_FALSE(direct.solved) << "'needs detour', yet closing in all the way it takes " << direct.swipes.size()
                                    << " swipes";
        EXPECT_TRUE(direct.solved || direct.exhausted) << "the search closing in gave up";
    }
    if (level.needsPushback) {
        const SolveResult onward = SolveDescription(level, true, LevelSolver::NoBoxPushedBack());
        EXPECT_FALSE(onward.solved) << "'needs pushback', yet with no box pushed back it takes " << onward.swipes.size()
                                    << " swipes";
        EXPECT_TRUE(onward.solved || onward.exhausted) << "the search with no box pushed back gave up";
    }
}

std::string LevelName(const ::testing::TestParamInfo<BuildLevel>& info) {
    return "Level" + std::to_string(info.param.index);
}

INSTANTIATE_TEST_SUITE_P(Build, LevelCheck, ::testing::ValuesIn(LevelsInTheBuild()), LevelName);

// The checks themselves find what they look for.
TEST(LevelCheckFaults, SharedCellsAreFound) {
    const std::string floor = "layer 0\n###\nlayer 1\n..b\n";
    struct Case {
        std::string lines;
        std::size_t faults;
    };
    const Case cases[] = {
        {"start 0 0 0 +y +x\ngoal 1 0 0 +y\n", 0},
        {"start 0 0 0 +y +x\ngoal 2 0 0 +y\n", 1},                 // a box on the goal
        {"start 0 0 0 +y +x\ngoal 1 0 0 +y\nflip 1 0 0 +y\n", 1},  // a tile under the goal
        {"start 0 0 0 +y +x\ngoal 0 0 0 +y\n", 1},                 // the goal where the creature starts
        {"start 2 0 0 +y +x\ngoal 0 0 0 +y\nflip 2 0 0 +y\n", 3},  // start and tile in the box, together
    };
    for (const Case& c : cases) {
        LevelDescription level;
        ASSERT_EQ(LevelFile::Parse(floor + c.lines, "t.level", level).Text(), "") << c.lines;
        EXPECT_EQ(SharedCells(level).size(), c.faults) << c.lines << Join(SharedCells(level));
    }
}

TEST(LevelCheckFaults, WhatTheStartShowsIsMeasuredThroughTheCamera) {
    // A row that starts at one end: with the camera on the creature its far
    // end, the diamond's, runs off the screen; resting the pivot towards the
    // centre from farther away brings it all in.
    const std::string row = "layer 0\n" + std::string(12, '#') + "\nstart 0 0 0 +y +x\ngoal 11 0 0 +y\n";
    struct Case {
        std::string text;
        bool blocksFit;
        bool marksFit;
    };
    const Case cases[] = {
        {"layer 0\n###\n###\nstart 0 0 0 +y +x\ngoal 2 0 1 +y\n", true, true},
        {row, false, false},
        {row + "camera 30 1\n", true, true},
        {"layer 0\n" + std::string(30, '#') + "\nstart 0 0 0 +y +x\ngoal 1 0 0 +y\n", false, true},
    };
    for (const Case& c : cases) {
        const std::string path = ::testing::TempDir() + "/fit-check.level";
        std::ofstream(path) << c.text;
        LevelDescription level;
        ASSERT_EQ(LevelFile::Load(path, level).Text(), "");
        LevelScene scene(path);
        ASSERT_EQ(scene.error, "");
        scene.Frames(1);
        const StartFraming framing = MeasureStartFraming(scene, level);
        EXPECT_EQ(framing.blockMargin >= 0.0f && framing.blockBandMargin >= 0.0f, c.blocksFit)
            << c.text << framing.worstBlock << " / " << framing.worstBlockInBand;
        EXPECT_EQ(framing.markMargin >= 0.0f, c.marksFit) << c.text << framing.worstMark;
    }
}

TEST(LevelCheckFaults, AWayRoundTheBoxIsFoundWithPushingTakenOut) {
    LevelDescription level;
    ASSERT_EQ(LevelFile::Load(TestSupport::FixtureLevel("box-detour.level"), level).Text(), "");
    const SolveResult pushing = SolveDescription(level);
    const SolveResult walking = SolveDescription(level, false);
    ASSERT_TRUE(pushing.solved);
    ASSERT_TRUE(walking.solved);
    EXPECT_LT(pushing.swipes.size(), walking.swipes.size());
}

TEST(LevelCheckFaults, ADetourIsNeededOnlyWhereTheWayFirstLeadsAway) {
    // Two tiles apart on a two-row floor; with the edge between them closed the
    // only way is round the far row, which begins farther from the diamond.
    const std::string floor = "layer 0\n###\n###\nstart 0 0 0 +y +x\ngoal 2 0 0 +y\n";
    const std::string closed = "edge 0 0 0 +y +x none\nedge 1 0 0 +y -x none\n";
    struct Case {
        std::string text;
        std::size_t par;
        bool closingInPasses;
    };
    const Case cases[] = {
        {floor, 2, true},
        {floor + closed, 4, false},
    };
    for (const Case& c : cases) {
        LevelDescription level;
        ASSERT_EQ(LevelFile::Parse(c.text, "t.level", level).Text(), "") << c.text;
        const SolveResult free = SolveDescription(level);
        ASSERT_TRUE(free.solved) << c.text;
        EXPECT_EQ(free.swipes.size(), c.par) << c.text;
        const SolveResult closingIn = SolveClosingIn(level);
        EXPECT_EQ(closingIn.solved, c.closingInPasses) << c.text;
        if (c.closingInPasses) {
            EXPECT_EQ(closingIn.swipes.size(), c.par) << c.text;
        } else {
            EXPECT_TRUE(closingIn.exhausted) << c.text;
        }
    }
}

TEST(LevelCheckFaults, APushBackIsNeededOnlyWhereTheBoxMustComeBack) {
    // The box fills the hole only when pushed from beyond it: from the start
    // between them it has to go on past the loop first and come back, from the
    // corridor's far end it goes straight in.
    struct Case {
        Cell start;
        Cell facing;
        std::size_t par;
        bool onwardPasses;
    };
    const Case cases[] = {
        {{2, 0, 0}, {1, 0, 0}, 12, false},
        {{6, 0, 0}, {-1, 0, 0}, 6, true},
    };
    for (const Case& c : cases) {
        LevelDescription level;
        ASSERT_EQ(LevelFile::Load(TestSupport::FixtureLevel("box-push-back.level"), level).Text(), "");
        level.start.face.cell = c.start;
        level.startFacing = c.facing;
        const std::string at = "from " + CellText(c.start);
        const SolveResult free = SolveDescription(level);
        ASSERT_TRUE(free.solved) << at;
        EXPECT_EQ(free.swipes.size(), c.par) << at;
        const SolveResult onward = SolveDescription(level, true, LevelSolver::NoBoxPushedBack());
        EXPECT_EQ(onward.solved, c.onwardPasses) << at;
        if (c.onwardPasses) {
            EXPECT_EQ(onward.swipes.size(), c.par) << at;
        } else {
            EXPECT_TRUE(onward.exhausted) << at;
        }
    }
}

}  // namespace
