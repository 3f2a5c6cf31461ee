// Hints: the next swipe of a shortest way from where the player stands,
// found in a private copy of the level, followed to the goal, lost after a
// fatal move, and shown by the H key as an arrow on the face walked to.

#include "game/level/Game.h"
#include "game/level/LevelFile.h"
#include "game/walk/Character.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::LevelScene;

namespace {

Game& Opened(LevelScene& scene) {
    EXPECT_EQ(scene.error, "");
    scene.Frames(1);
    Game& game = *Game::Instance(scene.engine);
    EXPECT_GE(game.SettleEntry(), 0);
    EXPECT_GE(game.Settle(), 0);
    return game;
}

TEST(LevelHints, FollowingTheHintsPassesTheLevelInParSwipes) {
    for (int index : {2, 6, 8}) {
        SCOPED_TRACE("level " + std::to_string(index));
        LevelScene scene = LevelScene::Shipped(index);
        Game& game = Opened(scene);
        const int par = game.level()->par;
        ASSERT_GT(par, 0);
        for (int left = par; left > 0; --left) {
            const Hint hint = game.FindHint(5.0);
            ASSERT_EQ(hint.kind, Hint::Kind::Step) << HintKindName(hint.kind);
            EXPECT_EQ(hint.swipesLeft, left);
            game.InputMove(hint.swipe);
            ASSERT_GE(game.Settle(), 0);
            if (left > 1) {
                const Vector3 at = game.character()->transform().position();
                EXPECT_TRUE(Platform::Math::Approximately(at, hint.target, 1e-3f))
                    << "the arrow lay where the step ended";
            }
        }
        EXPECT_EQ(game.state(), GameState::LevelCompleted);
        EXPECT_EQ(game.stepsCount(), par);
    }
}

// An upper ledge with the goal, and an island two blocks below: the edge
// towards it drops the creature there, and nothing leads back up.
const char* LEDGE = R"(layer 2
##.
layer 1
...
layer 0
..#
start 1 2 0 +y +x
goal 0 2 0 +y
edge 1 2 0 +y +x drop
)";

TEST(LevelHints, AfterAFatalMoveTheHintSaysNoWayIsLeft) {
    const std::string path = ::testing::TempDir() + "/ledge.level";
    std::ofstream(path) << LEDGE;
    LevelScene scene(path);
    Game& game = Opened(scene);
    const Hint first = game.FindHint(5.0);
    ASSERT_EQ(first.kind, Hint::Kind::Step);
    EXPECT_EQ(first.swipesLeft, 1);
    EXPECT_NE(first.swipe, Swipe::topLeft);  // straight ahead is the drop
    game.InputMove(Swipe::topLeft);
    ASSERT_GE(game.Settle(), 0);
    ASSERT_TRUE(Platform::Math::Approximately(game.character()->transform().position(), {2.0f, 0.5f, 0.0f}, 1e-3f));
    EXPECT_EQ(game.FindHint(5.0).kind, Hint::Kind::NoWay);
    const Hint shown = game.ShowHint();
    EXPECT_EQ(shown.kind, Hint::Kind::NoWay);
    EXPECT_EQ(scene.engine.log().Lines().back().text, "No way to the goal from here: undo or restart");
    // Undo brings the way back.
    game.Undo();
    ASSERT_GE(game.Settle(), 0);
    EXPECT_EQ(game.FindHint(5.0).kind, Hint::Kind::Step);
}

TEST(LevelHints, TheHKeyLaysTheArrowUntilTheNextStep) {
    LevelScene scene = LevelScene::Shipped(6);
    Game& game = Opened(scene);
    game.InputMove(Swipe::topLeft);
    EXPECT_EQ(game.FindHint(5.0).kind, Hint::Kind::NotNow);  // mid-step
    ASSERT_GE(game.Settle(), 0);
    const Hint expected = game.FindHint(5.0);
    ASSERT_EQ(expected.kind, Hint::Kind::Step);
    scene.engine.input().FeedKeyDown(Platform::KeyCode::H);
    scene.Frames(1);
    scene.engine.input().FeedKeyUp(Platform::KeyCode::H);
    scene.Frames(1);
    Platform::GameObject* arrow = game.hintArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(arrow->transform().position(), expected.target);
    EXPECT_TRUE(Platform::Math::Approximately(arrow->transform().forward(), expected.direction, 1e-4f));
    EXPECT_TRUE(Platform::Math::Approximately(arrow->transform().up(), expected.targetUp, 1e-4f));
    game.InputMove(expected.swipe);
    scene.Frames(1);
    EXPECT_FALSE(arrow->activeSelf());
}

}  // namespace
