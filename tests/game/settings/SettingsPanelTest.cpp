// The settings panel on the map, by scripted fingers and keys: the gear opens
// it, a slider follows a tap and a drag, a switch flips, a tap beside the box
// and Escape close it, and the map under it hears none of this.

#include "game/map/LevelSelectionUI.h"
#include "game/settings/Settings.h"
#include "game/settings/SettingsPanel.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIElement.h"
#include "support/MapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Plenara;
using Platform::Vector2;
using TestSupport::MapScene;

namespace {

std::size_t Row(const char* name) {
    for (std::size_t i = 0; i < SettingsRows().size(); ++i) {
        if (std::string(name) == SettingsRows()[i].name) return i;
    }
    return 0;
}

struct SettingsPanelTest : ::testing::Test {
    MapScene map;
    SettingsPanel& panel = SettingsPanel::In(map.engine);

    void SetUp() override { map.Seconds(3.0f); }  // the camera has flown in

    void Finger(const Vector2& from, const Vector2& to, int moves) {
        map.engine.input().FeedTouchDown(0, from);
        map.Frames(1);
        for (int i = 1; i <= moves; ++i) {
            map.engine.input().FeedTouchMove(0,
                                             from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
            map.Frames(1);
        }
        map.engine.input().FeedTouchUp(0, to);
        map.Frames(1);
    }
    void TapAt(const Vector2& at) { Finger(at, at, 0); }
    void Key(Platform::KeyCode key) {
        map.engine.input().FeedKeyDown(key);
        map.Frames(1);
        map.engine.input().FeedKeyUp(key);
        map.Frames(1);
    }
    // A point along a slider's track, 0 its left end and 1 its right.
    Vector2 Along(const char* row, float fraction) {
        const Platform::ScreenRect r = panel.Track(Row(row));
        return {r.min.x + r.size().x * fraction, r.center().y};
    }
    Vector2 Centre(Platform::Button* button) { return button->graphic()->GetScreenRect().center(); }
    float Music() { return map.engine.audio().groupVolume(Settings::MUSIC_GROUP); }
};

TEST_F(SettingsPanelTest, TheGearOpensItAndItsSlidersFollowTapsAndDrags) {
    EXPECT_FALSE(panel.IsOpen());
    const int selected = map.controller()->selectedLevelIndex;
    const Platform::Vector3 camera = map.camera()->transform().position();
    map.Tap(map.engine.Find("Settings")->transform().position());
    ASSERT_TRUE(panel.IsOpen());
    TapAt(Along("Music", 0.25f));
    EXPECT_NEAR(Music(), 0.25f, 0.011f);
    Finger(Along("Effects", 0.8f), Along("Effects", 0.1f), 5);
    EXPECT_NEAR(map.engine.audio().groupVolume(Settings::EFFECTS_GROUP), 0.1f, 0.011f);
    // A finger dragged past the end holds the slider at it.
    Finger(Along("Music", 0.5f), Along("Music", 1.4f), 4);
    EXPECT_EQ(Music(), 1.0f);
    TapAt(Centre(panel.Control(Row("ReducedMotion"))));
    EXPECT_TRUE(Settings(map.engine).ReducedMotion());
    // The map under the panel took none of it: no node was selected, the camera stayed.
    EXPECT_EQ(map.controller()->selectedLevelIndex, selected);
    EXPECT_EQ(map.camera()->transform().position(), camera);
    TapAt(Centre(panel.CloseButton()));
    EXPECT_FALSE(panel.IsOpen());
}

TEST_F(SettingsPanelTest, ATapBesideTheBoxClosesItAndTheMapDoesNotSeeIt) {
    const int selected = map.controller()->selectedLevelIndex;
    map.Tap(map.engine.Find("Settings")->transform().position());
    ASSERT_TRUE(panel.IsOpen());
    // Above the box, on the dimmed map: a drag there would move the camera.
    const Platform::Vector3 camera = map.camera()->transform().position();
    const Platform::Input& input = map.engine.input();
    const Vector2 above{static_cast<float>(input.screenWidth()) * 0.5f,
                        static_cast<float>(input.screenHeight()) - 60.0f};
    Finger(above, above - Vector2{0.0f, 40.0f}, 2);
    EXPECT_EQ(map.camera()->transform().position(), camera);
    ASSERT_FALSE(panel.IsOpen());
    // A tap on the selected node, where the panel was, now reaches the map and starts the level.
    const auto chosen = [&] {
        const auto& played = map.engine.audio().playLog();
        return std::count_if(played.begin(), played.end(),
                             [](const Platform::PlayRecord& r) { return r.name == "Sfx Level Choose"; });
    };
    EXPECT_EQ(chosen(), 0);
    map.Press(map.node(selected)->transform().position(), 1);
    EXPECT_EQ(chosen(), 1);
}

TEST_F(SettingsPanelTest, KeysOpenWorkAndCloseItAndEscapeThenLeavesTheGame) {
    Key(Platform::KeyCode::S);
    ASSERT_TRUE(panel.IsOpen());
    Key(Platform::KeyCode::DownArrow);
    Key(Platform::KeyCode::LeftArrow);
    EXPECT_NEAR(Music(), 0.9f, 1e-6f);
    Key(Platform::KeyCode::Escape);
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_FALSE(map.engine.application().quitRequested);
    Key(Platform::KeyCode::Escape);
    EXPECT_TRUE(map.engine.application().quitRequested);
}

}  // namespace
