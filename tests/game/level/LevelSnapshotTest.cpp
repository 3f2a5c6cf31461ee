// Snapshots: a level put back into a snapshot plays on exactly as it did from
// there the first time, in a fresh copy of the level and after other play.

#include "game/level/Game.h"
#include "game/level/LevelSolver.h"
#include "platform/services/Random.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Plenara;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;

namespace {

struct Played {
    std::vector<LevelSnapshot> states;  // before the first swipe, then after each
    std::vector<Swipe> swipes;
};

// Random swipes from the level's start, each played until the level is idle.
Played PlayRandomly(LevelScene& scene, std::uint64_t seed, int steps) {
    Played played;
    scene.Frames(1);
    Game* game = Game::Instance(scene.engine);
    EXPECT_GE(game->Settle(), 0);
    played.states.push_back(game->TakeSnapshot());
    Platform::Random random(seed);
    for (int i = 0; i < steps && game->state() == GameState::InProgress; ++i) {
        const Swipe swipe = LevelSolver::SWIPES[random.Range(0, 4)];
        game->InputMove(swipe);
        EXPECT_GE(game->Settle(), 0);
        if (game->state() != GameState::InProgress) break;  // the goal: nothing to restore after it
        played.swipes.push_back(swipe);
        played.states.push_back(game->TakeSnapshot());
    }
    return played;
}

TEST(LevelSnapshot, ARestoredStatePlaysOnExactlyAsTheOriginalRun) {
    struct Case {
        std::string name;
        int shipped;  // a level of the build, or 0 for the fixture
        std::string fixture;
    };
    const Case cases[] = {
        {"boxes pushed and falling", 6, ""},
        {"gravity flip", 8, ""},
        {"undersides", 4, ""},
        {"drops and edges", 0, "edges.level"},
        {"boxes on stairs", 0, "box-stairs-column.level"},
        {"box push fixture", 0, "box-push.level"},
    };
    for (const Case& c : cases) {
        std::size_t stepsChecked = 0;
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(c.name + " seed " + std::to_string(seed));
            const auto open = [&c] {
                return c.shipped ? LevelScene::Shipped(c.shipped) : LevelScene(FixtureLevel(c.fixture));
            };
            LevelScene original = open();
            ASSERT_EQ(original.error, "");
            const Played played = PlayRandomly(original, seed, 14);
            stepsChecked += played.swipes.size();

            // A fresh copy of the level, visited backwards so that every restore
            // follows a different state than the original run had there.
            LevelScene copy = open();
            ASSERT_EQ(copy.error, "");
            copy.Frames(1);
            Game* game = Game::Instance(copy.engine);
            for (std::size_t i = played.swipes.size(); i-- > 0;) {
                game->RestoreSnapshot(played.states[i]);
                EXPECT_TRUE(game->TakeSnapshot().SameAs(played.states[i])) << "restore " << i;
                EXPECT_TRUE(game->IsIdle());
                game->InputMove(played.swipes[i]);
                ASSERT_GE(game->Settle(), 0);
                EXPECT_TRUE(game->TakeSnapshot().SameAs(played.states[i + 1])) << "step " << i;
            }
        }
        EXPECT_GE(stepsChecked, 10u) << c.name << ": the random play must get somewhere";
    }
}

TEST(LevelSnapshot, SameAsTellsEveryPartApart) {
    LevelScene scene(FixtureLevel("box-push.level"));
    ASSERT_EQ(scene.error, "");
    scene.Frames(1);
    const LevelSnapshot base = Game::Instance(scene.engine)->TakeSnapshot();
    ASSERT_FALSE(base.boxes.empty());
    EXPECT_TRUE(base.SameAs(base));
    std::vector<LevelSnapshot> changed(5, base);
    changed[0].creature.position.x += 1e-6f;
    changed[1].creature.rotation = Platform::Math::AngleAxis(90.0f, Platform::Math::Up) * base.creature.rotation;
    changed[2].boxes[0].position.y -= 1.0f;
    changed[3].boxes[0].inPlay = !base.boxes[0].inPlay;
    changed[4].cameraTarget = 90.0f;
    for (std::size_t i = 0; i < changed.size(); ++i) EXPECT_FALSE(changed[i].SameAs(base)) << "change " << i;
}

}  // namespace
