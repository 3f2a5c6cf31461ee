// Every shipped level can be passed: its known solution, played step by step
// through the level controller as a swipe would, completes it.

#include "game/GameComponents.h"
#include "game/level/Game.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelSolver.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::LevelScene;

namespace {

constexpr float STEP = LevelScene::STEP;

// The swipe whose step goes the given world way, from where the creature stands now.
Swipe SwipeToward(const Game& game, const Vector3& direction) {
    for (Swipe swipe : {Swipe::topLeft, Swipe::topRight, Swipe::bottomRight, Swipe::bottomLeft}) {
        if (glm::dot(game.StepDirection(swipe), direction) > 0.99f) return swipe;
    }
    return Swipe::none;
}

TEST(ShippedLevels, EachKnownSolutionPassesItsLevel) {
    const Vector3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    struct Case {
        int level;
        std::vector<Vector3> steps;
    };
    const Case cases[] = {
        {1, {X, X, Z, Z, X, Z}}, {2, {X, Z, Z, Z, X, X, Z}}, {3, {Z, Z, Y, Y}}, {4, {X, X, X, X, -Y, -X, -X}},
        {5, {X, X, X}},          {6, {X, X, Z, Z}},          {7, {X, X, X}},    {8, {X, X, X}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelScene scene = LevelScene::Shipped(c.level);
        ASSERT_EQ(scene.error, "");
        scene.Frames(1);
        Game* game = Game::Instance(scene.engine);
        ASSERT_NE(game, nullptr);
        ASSERT_GE(game->SettleEntry(), 0);  // the level opens
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Swipe swipe = SwipeToward(*game, c.steps[i]);
            ASSERT_NE(swipe, Swipe::none) << "step " << i << ": no swipe goes that way";
            game->InputMove(swipe);
            ASSERT_GE(game->Settle(), 0) << "step " << i;
        }
        EXPECT_EQ(game->state(), GameState::LevelCompleted);
        EXPECT_EQ(scene.engine.preferences().GetInt("LEVEL_COMPLETED"), c.level);
    }
}

}  // namespace

namespace {

TEST(LevelLoading, ABrokenLevelIsReportedAndThePlayerLandsOnTheMap) {
    Platform::Engine engine;
    RegisterGameComponents(engine);
    const std::string fixtures = std::string(PLENARA_TEST_DIR) + "/fixtures/levels/";
    engine.scenes().SetBuildScenes({{"Map", fixtures + "goal.level"}, {"Broken", fixtures + "covered-start.level"}});
    ASSERT_EQ(engine.scenes().LoadSceneNow(0), "");
    engine.scenes().LoadScene(1);
    engine.Frame(STEP);  // the load fails at the end of this frame...
    ASSERT_EQ(engine.contentErrors().size(), 1u);
    EXPECT_NE(engine.contentErrors()[0].find("covered-start.level:7: no face at 0 0 0 +y"), std::string::npos);
    engine.Frame(STEP);  // ...and the map follows at the end of the next
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 0);
    EXPECT_NE(Game::Instance(engine), nullptr);
}

}  // namespace

namespace {

// The solver plays the real game; what it finds must pass the level when
// played again from a fresh start, and be no longer than the known way.
TEST(LevelSolver, FindsAWayThroughEveryShippedLevel) {
    const std::size_t KNOWN_STEPS[] = {6, 7, 4, 7, 3, 4, 3, 3};  // the solutions above
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        SolveResult found;
        {
            LevelScene scene = LevelScene::Shipped(level);
            ASSERT_EQ(scene.error, "");
            scene.Frames(1);
            found = LevelSolver(*Game::Instance(scene.engine)).Solve();
        }
        ASSERT_TRUE(found.solved) << found.statesVisited << " states";
        EXPECT_LE(found.swipes.size(), KNOWN_STEPS[level - 1]);
        LevelScene scene = LevelScene::Shipped(level);
        ASSERT_EQ(scene.error, "");
        scene.Frames(1);
        Game* game = Game::Instance(scene.engine);
        scene.Frames(300);  // let everything come to rest
        for (Swipe swipe : found.swipes) {
            game->InputMove(swipe);
            ASSERT_GE(game->Settle(), 0);
            scene.Frames(30);
        }
        EXPECT_EQ(game->state(), GameState::LevelCompleted);
    }
}

TEST(LevelSolver, ReportsALevelWithoutAWay) {
    // The goal sits under the slab's far end, but every edge out of the start is closed.
    Platform::Engine engine;
    RegisterGameComponents(engine);
    const std::string text =
        "layer 0\n###\nstart 0 0 0 +y +x\ngoal 2 0 0 -y\n"
        "edge 0 0 0 +y +x none\nedge 0 0 0 +y -x none\nedge 0 0 0 +y +z none\nedge 0 0 0 +y -z none\n";
    LevelDescription level;
    ASSERT_EQ(LevelFile::Parse(text, "closed.level", level).Text(), "");
    LevelBuilder::Build(engine, level);
    engine.Frame(STEP);
    const SolveResult result = LevelSolver(*Game::Instance(engine)).Solve();
    EXPECT_FALSE(result.solved);
    EXPECT_TRUE(result.exhausted);
    EXPECT_EQ(result.statesVisited, 1u);  // no swipe reaches a state other than the start
    EXPECT_GE(result.stepsPlayed, 4u);
    EXPECT_EQ(Game::Instance(engine)->character()->transform().position(), Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(Game::Instance(engine)->undoSteps().size(), 1u);  // every try was taken back
}

}  // namespace
