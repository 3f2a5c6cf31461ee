// The desk keys reach the level controller; outside a level they do nothing.

#include "game/controls/KeyboardControls.h"
#include "game/hud/UI.h"
#include "game/level/CameraSettings.h"
#include "game/level/Game.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

using namespace Plenara;
using Platform::KeyCode;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;

TEST(KeyboardControls, ArrowsAndLettersStepAlongTheFourDiagonals) {
    struct Case {
        KeyCode key;
        Swipe step;
    };
    // An arrow stands for the diagonal a little clockwise of it, so up is topRight and right is
    // bottomRight, and a letter doubles each arrow. The last two rows hold keys that must make no
    // step.
    const Case cases[] = {
        {KeyCode::UpArrow, Swipe::topRight},
        {KeyCode::W, Swipe::topRight},
        {KeyCode::RightArrow, Swipe::bottomRight},
        {KeyCode::D, Swipe::bottomRight},
        {KeyCode::DownArrow, Swipe::bottomLeft},
        {KeyCode::S, Swipe::bottomLeft},
        {KeyCode::LeftArrow, Swipe::topLeft},
        {KeyCode::A, Swipe::topLeft},
        {KeyCode::Q, Swipe::none},
        {KeyCode::Escape, Swipe::none},
    };
    // StepFor is called on the class, so the mapping is checked without an engine or a level. The
    // key's name tells which row failed.
    for (const Case& c : cases) EXPECT_EQ(KeyboardControls::StepFor(c.key), c.step) << Platform::KeyName(c.key);
}

TEST(KeyboardControls, QuarterTurnsTheFreeCameraAndTheSteadyViewGoThroughTheLevelController) {
    LevelScene scene{FixtureLevel("pieces.level")};
    ASSERT_EQ(scene.error, "");
    scene.Frames(200);  // past the opening animation
    Game* game = Game::Instance(scene.engine);
    ASSERT_NE(game, nullptr);
    Platform::Input& input = scene.engine.input();
    // The key is down for one frame, so the controls can see it, and the 30 frames after the lift
    // let a turn or an undo play out before the next key.
    auto press = [&](KeyCode key) {
        input.FeedKeyDown(key);
        scene.Frames(1);
        input.FeedKeyUp(key);
        scene.Frames(30);
    };
    const float start = game->cameraRig.rotationHorizontalTarget;
    const std::size_t records = game->undoSteps().size();
    press(KeyCode::E);
    EXPECT_FLOAT_EQ(game->cameraRig.rotationHorizontalTarget, start + 90.0f);
    EXPECT_EQ(game->undoSteps().size(), records + 1);  // a turn is a step undo takes back
    press(KeyCode::U);
    EXPECT_FLOAT_EQ(game->cameraRig.rotationHorizontalTarget, start);
    // From start, one E and two Q make 90 - 90 - 90, which leaves the target a quarter turn below
    // start.
    press(KeyCode::E);
    press(KeyCode::Q);
    press(KeyCode::Q);
    EXPECT_FLOAT_EQ(game->cameraRig.rotationHorizontalTarget, start - 90.0f);
    // If this E got through, the target would go from start - 90 back to start, so an unchanged
    // value shows the key was ignored.
    game->DisableInput();
    press(KeyCode::E);
    EXPECT_FLOAT_EQ(game->cameraRig.rotationHorizontalTarget, start - 90.0f);  // keys rest with the touches
    game->EnableInput();
    press(KeyCode::F);
    EXPECT_TRUE(game->FreeformCamera());
    // The heads-up controls follow the key as they follow their own button.
    const UI* ui = scene.engine.FindObjectOfType<UI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->undoButton->activeSelf());
    press(KeyCode::F);
    EXPECT_FALSE(game->FreeformCamera());
    EXPECT_TRUE(ui->undoButton->activeSelf());
    // C switches the steady view, one log line a switch, and the switch is kept.
    auto steadyLines = [&scene] {
        // Searching backwards from position 0 can match only at the very beginning, so this counts
        // lines that start with the words. Each comparison adds 0 or 1.
        int lines = 0;
        for (const Platform::LogLine& line : scene.engine.log().Lines())
            lines += line.text.rfind("Steady camera", 0) == 0;
        return lines;
    };
    press(KeyCode::C);
    EXPECT_EQ(scene.engine.preferences().GetInt(CameraSettings::STEADY_CAMERA), 1);
    EXPECT_EQ(steadyLines(), 1);
    press(KeyCode::C);
    EXPECT_EQ(scene.engine.preferences().GetInt(CameraSettings::STEADY_CAMERA), 0);
    EXPECT_EQ(steadyLines(), 2);
}

TEST(KeyboardControls, WithoutALevelTheKeysAreIgnored) {
    Platform::Engine engine;
    engine.CreateObject("Keys")->AddComponent<KeyboardControls>();
    // The keys all go down before the single frame, which must get through them with no level
    // controller to call.
    for (KeyCode key : {KeyCode::W, KeyCode::U, KeyCode::R, KeyCode::Q, KeyCode::F}) engine.input().FeedKeyDown(key);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(Game::Instance(engine), nullptr);
}
