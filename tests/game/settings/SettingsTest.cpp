// The settings: each a preference with its default, kept across runs and
// held to its range; the panel's keys over its rows; the vibration that goes
// with the game's moments; and reduced motion cutting the camera's moves.

#include "game/GameComponents.h"
#include "game/audio/AudioManager.h"
#include "game/level/Game.h"
#include "game/settings/Settings.h"
#include "game/settings/SettingsRows.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "support/LevelFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Plenara;

namespace {

// Finds a row's index by its name, so the tests hold whatever order the rows have in the table. A
// wrong name is recorded as a failure but the test runs on with index 0, so further failures about
// row 0 can follow from the same cause.
std::size_t RowNamed(const std::string& name) {
    const std::vector<SettingsRow>& rows = SettingsRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (name == rows[i].name) return i;
    }
    ADD_FAILURE() << "no row " << name;
    return 0;
}

TEST(SettingsTest, DefaultsAreFullVolumeVibrationOnAndMotionAsTheDeviceAsks) {
    // Both answers of the device are run, since a fixed default would agree with one of them by
    // chance.
    for (bool deviceAsks : {false, true}) {
        Platform::Engine engine;
        engine.application().prefersReducedMotion = deviceAsks;
        const Settings settings(engine);
        EXPECT_EQ(settings.MusicVolume(), 1.0f);
        EXPECT_EQ(settings.EffectsVolume(), 1.0f);
        EXPECT_TRUE(settings.VibrationChosen());
        EXPECT_EQ(settings.ReducedMotion(), deviceAsks);
        // The player's own choice wins over the device's either way.
        Settings(engine).SetReducedMotion(!deviceAsks);
        // The choice was written through another, temporary Settings, while this one was made
        // before it. It must therefore read the engine's current state on each call instead of a
        // copy taken when it was constructed.
        EXPECT_EQ(settings.ReducedMotion(), !deviceAsks);
    }
}

TEST(SettingsTest, ThePanelsValuesAreKeptAcrossRuns) {
    TestSupport::TempFolder folder;
    const auto file = folder / "preferences.json";
    {
        // The inner scope ends the first engine before the second opens the same file, so the
        // values read below can have come only from the file.
        Platform::Engine engine;
        engine.preferences().Open(file);
        SettingsMenu menu{Settings(engine)};
        menu.SetValue(RowNamed("Music"), 0.3f);
        menu.SetValue(RowNamed("Effects"), 0.654f);  // kept as a whole percentage
        menu.SetValue(RowNamed("Vibration"), 0.0f);
        menu.SetValue(RowNamed("ReducedMotion"), 1.0f);
        // What the mixer is told at once, and what the audio service keeps.
        EXPECT_NEAR(engine.audio().groupVolume(Settings::MUSIC_GROUP), 0.3f, 1e-6f);
    }
    Platform::Engine engine;
    engine.preferences().Open(file);
    const SettingsMenu menu{Settings(engine)};
    EXPECT_NEAR(menu.Value(RowNamed("Music")), 0.3f, 1e-6f);
    // 0.654 is 65.4 percent and is kept as 65, which reads back as 0.65. The tolerance is far
    // smaller than the 0.004 lost, so a value kept unrounded would fail here.
    EXPECT_NEAR(menu.Value(RowNamed("Effects")), 0.65f, 1e-6f);
    EXPECT_EQ(menu.Value(RowNamed("Vibration")), 0.0f);
    EXPECT_EQ(menu.Value(RowNamed("ReducedMotion")), 1.0f);
    // SetValue is not called in this second run, so the stored volume has to reach the audio
    // service without it.
    EXPECT_NEAR(engine.audio().groupVolume(Settings::EFFECTS_GROUP), 0.65f, 1e-6f);
}

TEST(SettingsTest, ValuesAreHeldToTheirRange) {
    struct Case {
        const char* row;
        float asked;
        float kept;
    };
    // NaN compares false with everything, so a plain clamp would hand it straight through; the row
    // has to end at 0 instead.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c :
         {Case{"Music", -0.5f, 0.0f}, Case{"Music", 1.7f, 1.0f}, Case{"Music", nan, 0.0f}, Case{"Effects", 1e30f, 1.0f},
          Case{"ReducedMotion", 0.49f, 0.0f}, Case{"ReducedMotion", 0.5f, 1.0f}, Case{"ReducedMotion", 9.0f, 1.0f},
          Case{"Vibration", -3.0f, 0.0f}}) {
        Platform::Engine engine;
        SettingsMenu menu{Settings(engine)};
        menu.SetValue(RowNamed(c.row), c.asked);
        EXPECT_NEAR(menu.Value(RowNamed(c.row)), c.kept, 1e-6f) << c.row << " " << c.asked;
    }
    // A stored volume from elsewhere (an edited file) is held to its range too.
    Platform::Engine engine;
    // Written straight to the preferences as a percentage, past the holding done by the menu: 250
    // would be a volume of 2.5, and the getter has to bring it to 1.
    engine.preferences().SetInt("AUDIO_VOLUME_MUSIC", 250);
    EXPECT_EQ(Settings(engine).MusicVolume(), 1.0f);
}

TEST(SettingsTest, KeysMoveOverTheRowsShownAndStepThem) {
    Platform::Engine engine;  // no vibration motor: its row is not shown
    SettingsMenu menu{Settings(engine)};
    // Counted against the whole table, so the check still holds when a row that is not hidden is
    // added.
    EXPECT_EQ(menu.ShownRows().size(), SettingsRows().size() - 1);
    menu.Step(1);  // nothing focused yet: nothing changes
    EXPECT_EQ(menu.Value(RowNamed("Music")), 1.0f);
    menu.MoveFocus(1);
    EXPECT_EQ(menu.focus(), RowNamed("Music"));
    menu.MoveFocus(-1);  // held at the top
    EXPECT_EQ(menu.focus(), RowNamed("Music"));
    menu.Step(1);  // held at full
    EXPECT_EQ(menu.Value(RowNamed("Music")), 1.0f);
    menu.Step(-1);
    menu.Step(-1);
    // Two steps down from 1.0 make 0.8, so one step is a tenth.
    EXPECT_NEAR(menu.Value(RowNamed("Music")), 0.8f, 1e-6f);
    // From a dragged value the keys go in whole steps.
    menu.SetValue(RowNamed("Music"), 0.33f);
    menu.Step(1);
    // One step up from 0.33 lands on the next whole tenth, 0.4, and not on 0.43.
    EXPECT_NEAR(menu.Value(RowNamed("Music")), 0.4f, 1e-6f);
    menu.MoveFocus(1);
    menu.MoveFocus(1);  // past the hidden vibration row
    EXPECT_EQ(menu.focus(), RowNamed("ReducedMotion"));
    menu.MoveFocus(1);  // held at the bottom
    EXPECT_EQ(menu.focus(), RowNamed("ReducedMotion"));
    // Activate flips the switch, which is off by default here; the step down after it turns it off
    // again.
    menu.Activate();
    EXPECT_TRUE(Settings(engine).ReducedMotion());
    menu.Step(-1);
    EXPECT_FALSE(Settings(engine).ReducedMotion());
    // Changed after the menu was made: the rows shown must be worked out from the device's present
    // state at each call.
    engine.application().canVibrate = true;
    EXPECT_EQ(menu.ShownRows().size(), SettingsRows().size());
}

TEST(SettingsTest, TheGamesMomentsVibrateWhereTheDeviceCanAndThePlayerWants) {
    struct Case {
        bool canVibrate;
        bool chosen;
        std::vector<int> pulses;
    };
    // Pulses are expected only when both conditions hold. Five sounds are played for three pulses,
    // so two of them must add none, and the order of the pulses follows the order of play.
    for (const Case& c : {Case{true, true, {8, 25, 60}}, Case{true, false, {}}, Case{false, true, {}}}) {
        Platform::Engine engine;
        RegisterGameComponents(engine);  // the sounds come from the manager's template
        engine.application().canVibrate = c.canVibrate;
        Settings(engine).SetVibration(c.chosen);
        AudioManager& audio = AudioManager::Instance(engine);
        for (const char* name : {"Sfx Footstep", "Box Push", "Sfx Tovo Hit Ground", "Sfx Level Pass", "No Such Sound"})
            audio.Play(name);
        EXPECT_EQ(engine.application().Vibrations(), c.pulses) << c.canVibrate << c.chosen;
    }
}

// Frames from the level's load until its buttons show, and the camera's
// largest drop on the way.
struct Entry {
    // Counting starts at 1, so -1 can only mean that the buttons did not show within the limit or
    // that there was no game.
    int frames = -1;
    float highest = 0.0f;
};

Entry EnterLevel(bool reducedMotion) {
    const std::string level = TestSupport::FixtureLevel("walk.level");
    TestSupport::LevelScene scene(level);
    // Set before the load, so that whatever the level decides as it starts already sees the
    // device's wish.
    scene.engine.application().prefersReducedMotion = reducedMotion;
    scene.error = scene.engine.scenes().LoadSceneFileNow(level);
    Entry entry;
    Game* game = Game::Instance(scene.engine);
    if (!game) return entry;
    // 600 frames are ten seconds at 60 a second; the limit ends the loop if the buttons do not
    // appear.
    for (int frame = 1; frame <= 600; ++frame) {
        scene.Frames(1);
        game = Game::Instance(scene.engine);
        entry.highest = std::max(entry.highest, game->cameraRig.upOffset);
        const Platform::GameObject* buttons = scene.engine.Find("SafeArea");
        // Being found is not enough: the object, or a parent of it, may still be switched off.
        if (buttons && buttons->activeInHierarchy()) {
            entry.frames = frame;
            break;
        }
    }
    return entry;
}

TEST(SettingsTest, ReducedMotionCutsTheCameraDropToAShortFade) {
    const Entry full = EnterLevel(false);
    const Entry still = EnterLevel(true);
    // 180 frames are three seconds at 60 a second, with two frames of slack either way.
    EXPECT_NEAR(full.frames, 180, 2);
    EXPECT_GT(full.highest, 40.0f);
    EXPECT_NEAR(still.frames, static_cast<int>(Settings::REDUCED_MOTION_FADE * 60.0f), 2);
    // The maximum starts at 0 and can only grow, so exactly 0 means the offset was not above zero
    // on any frame sampled.
    EXPECT_EQ(still.highest, 0.0f);
}

TEST(SettingsTest, ReducedMotionLeavesALevelWithoutTheSwing) {
    for (bool reducedMotion : {false, true}) {
        const std::string level = TestSupport::FixtureLevel("walk.level");
        TestSupport::LevelScene scene(level, 3);
        scene.engine.application().prefersReducedMotion = reducedMotion;
        scene.error = scene.engine.scenes().LoadSceneNow(3);
        // ASSERT leaves the test here if entering fails, before the game is used below.
        ASSERT_GE(scene.Enter(), 0);
        Game* game = Game::Instance(scene.engine);
        const float turn = game->cameraRig.rotationHorizontal;
        game->AnimateToLevelSelection(1.5f);
        int frames = 0;
        float swung = 0.0f;
        // Leaving is seen as the active scene no longer being 3; the frame limit keeps a level
        // that is not left from hanging the test.
        while (scene.engine.scenes().activeSceneIndex() == 3 && frames < 600) {
            scene.Frames(1);
            ++frames;
            // The frame that changes the scene may leave no game behind, so the instance is asked
            // for again and checked each time.
            if (Game* g = Game::Instance(scene.engine))
                swung = std::max(swung, std::fabs(g->cameraRig.rotationHorizontal - turn));
        }
        if (reducedMotion) {
            EXPECT_NEAR(frames, static_cast<int>(Settings::REDUCED_MOTION_FADE * 60.0f), 2);
            EXPECT_EQ(swung, 0.0f);
        } else {
            // The 1.5 seconds asked for are 90 frames at 60 a second, while reduced motion
            // replaces that time with its own fade.
            EXPECT_NEAR(frames, 90, 2);
            EXPECT_GT(swung, 90.0f);
        }
    }
}

}  // namespace
