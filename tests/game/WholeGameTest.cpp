// The whole game on one fresh profile, as a player meets it: the intro opens
// level 1, each level is passed by the solver's shortest way played as swipes,
// the map comes back with the next level selected and a tap starts it, and
// after the last level the map plays the ending. A test of the content and of
// the loop between the map and the levels, headless at the fixed step.

#include "game/GameComponents.h"
#include "game/level/Game.h"
#include "game/level/LevelSolver.h"
#include "game/map/LevelSelectionController.h"
#include "game/map/LevelSelector.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Plenara;

namespace {

constexpr float STEP = 1.0f / 60.0f;

// The shortest way through a level of the build, found in an engine of its own
// so the game under test only ever sees the player's swipes.
std::vector<Swipe> ShortestWay(int level) {
    TestSupport::LevelScene scene = TestSupport::LevelScene::Shipped(level);
    if (!scene.error.empty()) return {};
    scene.Frames(1);
    Game::Instance(scene.engine)->SettleEntry();
    return LevelSolver(*Game::Instance(scene.engine)).Solve().swipes;
}

class WholeGame {
public:
    WholeGame() { error = LoadGame(engine); }

    // Runs frames until `done` holds, at most `seconds`; whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            engine.Frame(STEP);
        }
        return done();
    }
    int scene() { return engine.scenes().activeSceneIndex(); }

    // The map's node for a level, under the finger, until the level opens.
    bool TapUntilLoaded(int level) {
        for (int tries = 0; tries < 4 && scene() == 0; ++tries) {
            auto* controller = engine.FindObjectOfType<LevelSelectionController>();
            LevelSelector* node = nullptr;
            for (LevelSelector* n : controller ? controller->levelSelectors : std::vector<LevelSelector*>{}) {
                if (n->levelIndex == level) node = n;
            }
            if (!node) return false;
            const Platform::Vector3 s =
                Platform::Camera::Main(engine)->WorldToScreenPoint(node->transform().position());
            engine.input().FeedTouchDown(0, {s.x, s.y});
            engine.Frame(STEP);
            engine.input().FeedTouchUp(0, {s.x, s.y});
            RunUntil([&] { return scene() == level; }, 4.0f);
        }
        return scene() == level;
    }

    Platform::Engine engine;
    std::string error;
};

TEST(WholeGame, EveryLevelInOrderThroughTheMapThenTheEnding) {
    WholeGame game;
    ASSERT_EQ(game.error, "");
    // Every animator parameter the game sets, on the map and in the levels,
    // is one its controller has.
    std::vector<std::string> animatorFaults;
    game.engine.log().SetEcho([&](const Platform::LogLine& line) {
        if (line.text.rfind("animator:", 0) == 0) animatorFaults.push_back(line.text);
    });
    const int levels = game.engine.scenes().sceneCountInBuildSettings() - 1;
    ASSERT_EQ(levels, 50);
    // A fresh profile: the intro plays and opens the first level by itself.
    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == 1; }, 30.0f)) << "the intro did not open level 1";
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        if (level > 1) {
            // Back on the map, the line to the new level drawn and the node selected.
            ASSERT_TRUE(game.RunUntil([&] { return game.scene() == 0; }, 15.0f)) << "no way back to the map";
            game.RunUntil([] { return false; }, 4.0f);
            ASSERT_TRUE(game.TapUntilLoaded(level)) << "a tap on the map did not start it";
        }
        game.engine.Frame(STEP);
        Game* play = Game::Instance(game.engine);
        ASSERT_NE(play, nullptr);
        play->SettleEntry();
        const std::vector<Swipe> way = ShortestWay(level);
        ASSERT_FALSE(way.empty()) << "the solver found no way";
        for (Swipe swipe : way) {
            play->InputMove(swipe);
            ASSERT_TRUE(
                game.RunUntil([&] { return play->IsIdle() || play->state() == GameState::LevelCompleted; }, 10.0f));
        }
        ASSERT_EQ(play->state(), GameState::LevelCompleted);
        EXPECT_EQ(game.engine.preferences().GetInt(Progress::LEVEL_COMPLETED), level);
    }
    // The last level sends the map into its ending, which clears the flag when done.
    EXPECT_TRUE(Progress::EndingDue(game.engine));
    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == 0; }, 15.0f));
    EXPECT_TRUE(game.RunUntil([&] { return !Progress::EndingDue(game.engine); }, 120.0f))
        << "the ending did not play to its end";
    EXPECT_EQ(animatorFaults, std::vector<std::string>{});
}

}  // namespace
