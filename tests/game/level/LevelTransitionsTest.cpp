// How a level opens and closes: the camera drop and sky fade of the entry,
// when input and the buttons come back, and the exit's swing to the map,
// hurried by a tap except after the last level.

#include "game/art/Palette.h"
#include "game/hud/UI.h"
#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneManager.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Plenara;
using Platform::Color;
using Platform::Vector2;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;

namespace {

constexpr float STEP = LevelScene::STEP;

int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / STEP)); }

// One finger swipes up and to the left, released after 6 frames of moves.
void Swipe(LevelScene& scene) {
    Platform::Input& input = scene.engine.input();
    input.FeedTouchDown(0, {270, 480});
    scene.Frames(1);
    for (int i = 1; i <= 6; ++i) {
        input.FeedTouchMove(0, Vector2{270, 480} + Vector2{-10, 10} * static_cast<float>(i));
        scene.Frames(1);
    }
    input.FeedTouchUp(0, {210, 540});
    scene.Frames(1);
}

float Distance(const Color& a, const Color& b) { return glm::length(a - b); }

Color SkyTop(LevelScene& scene) { return scene.engine.renderSettings().skybox()->GetColor("_Color1"); }

// What an exit did: how long it took to reach the map and how far the camera
// swung on its last frame in the level.
struct Exit {
    float seconds = 0.0f;
    float swing = 0.0f;
};

// Leaves the level now, tapping on the given frames of the exit, and runs
// until the map's scene (index 0) is active.
Exit LeaveAndWatch(LevelScene& scene, float duration, std::vector<int> tapFrames = {}) {
    Game* game = Game::Instance(scene.engine);
    const float start = game->cameraRig.rotationHorizontal;
    const int level = scene.engine.scenes().activeSceneIndex();
    game->AnimateToLevelSelection(duration);
    Exit exit;
    for (int frame = 1; frame < FramesFor(duration) * 2; ++frame) {
        const bool tap = std::find(tapFrames.begin(), tapFrames.end(), frame) != tapFrames.end();
        if (tap) scene.engine.input().FeedTouchDown(3, {100, 100});
        if (frame > 1 && std::find(tapFrames.begin(), tapFrames.end(), frame - 1) != tapFrames.end())
            scene.engine.input().FeedTouchUp(3, {100, 100});
        const float before = game->cameraRig.rotationHorizontal;
        scene.Frames(1);
        if (scene.engine.scenes().activeSceneIndex() != level || Game::Instance(scene.engine) != game) {
            exit.seconds = static_cast<float>(frame) * STEP;
            exit.swing = before - start;
            return exit;
        }
    }
    ADD_FAILURE() << "the map never loaded";
    return exit;
}

TEST(LevelEntry, TheCameraDropsInWhileTheSkyFadesFromTheMapsBlendColour) {
    LevelScene scene{FixtureLevel("pieces.level")};
    ASSERT_EQ(scene.error, "");
    const auto stored = scene.engine.materials().Find("Level Sky");
    ASSERT_NE(stored, nullptr);
    const Color own = stored->GetColor("_Color1");
    scene.Frames(1);
    Game* game = Game::Instance(scene.engine);
    EXPECT_GT(game->cameraRig.upOffset, 45.0f);  // 50 up, settling fast at first
    EXPECT_LT(Distance(SkyTop(scene), Plenara::Palette::MAP_BLEND), 0.01f);
    float previousOffset = game->cameraRig.upOffset;
    for (int frame = 2; frame <= FramesFor(3.0f) + 2; ++frame) {
        scene.Frames(1);
        EXPECT_LE(game->cameraRig.upOffset, previousOffset) << frame;
        previousOffset = game->cameraRig.upOffset;
    }
    EXPECT_FLOAT_EQ(game->cameraRig.upOffset, 0.0f);
    EXPECT_LT(Distance(SkyTop(scene), own), 1e-5f);
    // The fade went to a copy: the level's stored sky never changed.
    EXPECT_NE(scene.engine.renderSettings().skybox(), stored);
    EXPECT_EQ(stored->GetColor("_Color1"), own);
}

TEST(LevelEntry, SwipesCountFromHalfwayAndTheButtonsShowAtTheEnd) {
    struct Case {
        float swipeAt;
        int steps;
    };
    for (const Case c : {Case{1.0f, 0}, Case{1.6f, 1}}) {
        LevelScene scene{FixtureLevel("pieces.level")};
        ASSERT_EQ(scene.error, "");
        scene.Frames(FramesFor(c.swipeAt) - 1);
        Swipe(scene);
        scene.Frames(30);
        EXPECT_EQ(Game::Instance(scene.engine)->stepsCount(), c.steps) << "swipe at " << c.swipeAt << " s";
    }
    LevelScene scene{FixtureLevel("pieces.level")};
    const UI* ui = scene.engine.FindObjectOfType<UI>();
    ASSERT_NE(ui, nullptr);
    scene.Frames(FramesFor(2.95f));
    EXPECT_TRUE(ui->buttonsHidden());
    scene.Frames(FramesFor(0.1f));
    EXPECT_FALSE(ui->buttonsHidden());
}

TEST(LevelExit, TheDefaultExitSwingsNineHundredDegreesAndLoadsTheMapAfterFiveSeconds) {
    LevelScene scene{FixtureLevel("pieces.level"), 7};
    ASSERT_EQ(scene.error, "");
    scene.Frames(FramesFor(3.5f));
    const Exit exit = LeaveAndWatch(scene, 5.0f);
    EXPECT_NEAR(exit.seconds, 5.0f, 2.5f * STEP);
    EXPECT_NEAR(exit.swing, 900.0f, 0.01f);
    EXPECT_EQ(scene.engine.scenes().activeSceneIndex(), 0);
}

TEST(LevelExit, ATapHurriesTheExitExceptAfterTheLastLevel) {
    struct Case {
        int level;
        bool hurried;
    };
    for (const Case c : {Case{7, true}, Case{50, false}}) {
        LevelScene scene{FixtureLevel("pieces.level"), c.level};
        ASSERT_EQ(scene.error, "");
        scene.Frames(FramesFor(3.5f));
        const Exit exit = LeaveAndWatch(scene, 5.0f, {30});
        if (c.hurried) {
            // Three times the speed, reached smoothly, from half a second in.
            EXPECT_LT(exit.seconds, 2.5f) << c.level;
            EXPECT_GT(exit.seconds, 1.8f) << c.level;
        } else {
            EXPECT_NEAR(exit.seconds, 5.0f, 2.5f * STEP) << c.level;
        }
        EXPECT_NEAR(exit.swing, 900.0f, 0.01f) << c.level;  // hurried or not, the same swing
    }
}

TEST(LevelExit, LeavingDuringTheEntryStartsFromTheHalfBlendedSky) {
    LevelScene scene{FixtureLevel("pieces.level"), 7};
    ASSERT_EQ(scene.error, "");
    const Color own = scene.engine.materials().Find("Level Sky")->GetColor("_Color1");
    const Color blend = Plenara::Palette::MAP_BLEND;
    scene.Frames(FramesFor(0.5f));
    const Color halfway = SkyTop(scene);
    ASSERT_GT(Distance(halfway, own), 0.005f);
    ASSERT_GT(Distance(halfway, blend), 0.005f);
    Game::Instance(scene.engine)->AnimateToLevelSelection(1.5f);
    scene.Frames(1);
    EXPECT_LT(Distance(SkyTop(scene), halfway), 1e-4f);
    // The entry's fade has stopped: the colours only head for the blend.
    Color previous = SkyTop(scene);
    for (int i = 0; i < 60; ++i) {
        scene.Frames(1);
        EXPECT_LE(Distance(SkyTop(scene), blend), Distance(previous, blend) + 1e-6f) << i;
        previous = SkyTop(scene);
    }
}

}  // namespace
