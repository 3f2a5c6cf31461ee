// The map's buttons: the sound switch and the two links.

#include "game/audio/AudioManager.h"
#include "game/map/LevelSelectionUI.h"
#include "platform/audio/Audio.h"
#include "platform/render/SpriteRenderer.h"
#include "support/MapFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Plenara;
using TestSupport::MapScene;
using TestSupport::MapStart;

namespace {

// Checks the map's button component by calling OnClick directly and reading the effects back from
// the engine: stored preference, listener volume, sprite shape, position and opened addresses. The
// click tests build a MapScene and run one frame before they touch a button. The address tests
// need no map: they write config/links.json into a temporary folder, point a bare engine at it and
// ask LinkFor, which returns an empty string for a refused address. The two lookup helpers
// dereference what they find, so the name must belong to an object that has the component.
LevelSelectionUI* Button(MapScene& map, const char* name) {
    return map.engine.Find(name)->GetComponent<LevelSelectionUI>();
}

Platform::SpriteShape Picture(MapScene& map, const char* name) {
    return map.engine.Find(name)->GetComponent<Platform::SpriteRenderer>()->shape;
}

TEST(LevelSelectionUITest, TheAudioButtonTogglesTheStoredMute) {
    MapScene map;
    map.Frames(1);
    LevelSelectionUI& audio = *Button(map, "Audio");
    EXPECT_EQ(Picture(map, "Audio"), audio.audioOn);
    audio.OnClick();
    EXPECT_EQ(map.engine.preferences().GetInt(AudioManager::AUDIO_MUTED), 1);
    EXPECT_EQ(map.engine.audio().listenerVolume(), 0.0f);
    EXPECT_EQ(Picture(map, "Audio"), audio.audioOff);
    map.Frames(10);
    audio.OnClick();
    // Unmuting deletes the key instead of storing 0; a stored 0 would fail here.
    EXPECT_FALSE(map.engine.preferences().HasKey(AudioManager::AUDIO_MUTED));
    EXPECT_EQ(map.engine.audio().listenerVolume(), 1.0f);
    EXPECT_EQ(Picture(map, "Audio"), audio.audioOn);

    // A scene that starts with the mute stored must show the off picture without any click.
    MapScene muted({.preferences = {{AudioManager::AUDIO_MUTED, 1}}});
    muted.Frames(1);
    EXPECT_EQ(Picture(muted, "Audio"), Button(muted, "Audio")->audioOff);
}

TEST(LevelSelectionUITest, AClickDipsTheButtonAndASecondClickRestartsTheDip) {
    MapScene map;
    map.Frames(1);
    LevelSelectionUI& link = *Button(map, "Facebook");
    // Taken before the click, because OnClick moves the button at once, with no frame in between.
    const float rest = link.transform().position().y;
    link.OnClick();
    EXPECT_NEAR(link.transform().position().y, rest - 0.05f, 1e-5f);
    map.Frames(3);  // 0.05 s
    link.OnClick();
    map.Frames(4);
    EXPECT_NEAR(link.transform().position().y, rest - 0.05f, 1e-5f);  // down 0.07 s after the second click
    map.Frames(3);
    EXPECT_NEAR(link.transform().position().y, rest, 1e-5f);
}

TEST(LevelSelectionUITest, LinksOpenTheAddressesOfTheSettingsFileThroughThePlatform) {
    MapScene map;
    map.Frames(1);
    Button(map, "Facebook")->OnClick();
    Button(map, "Twitter")->OnClick();
    // The comparison is ordered, so this list follows the order of the clicks above.
    const std::vector<std::string> expected{LevelSelectionUI::LinkFor(map.engine, UIAction::Facebook),
                                            LevelSelectionUI::LinkFor(map.engine, UIAction::Twitter)};
    EXPECT_EQ(map.engine.application().OpenedURLs(), expected);
    for (const std::string& url : expected) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

TEST(LevelSelectionUITest, AddressesThatAreNoWebPagesAreNotOpened) {
    const TestSupport::TempFolder dir;
    std::filesystem::create_directories(dir / "config");
    struct Case {
        const char* file;
        // One flag covers both keys, so a file has to make both addresses good or both bad.
        bool opens;
    };
    const Case cases[] = {
        {R"j({"facebook": "https://example.org/page", "twitter": "https://example.org/other"})j", true},
        {R"j({"facebook": "file:///etc/passwd", "twitter": "javascript:alert(1)"})j", false},
        {R"j({"facebook": "https://example.org/a b", "twitter": 7})j", false},
        {R"j({"facebook": )j", false},
    };
    for (const Case& c : cases) {
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the engine reads it.
        std::ofstream(dir / "config" / "links.json") << c.file;
        Platform::Engine engine;
        engine.SetContentDir(dir.path());
        EXPECT_EQ(LevelSelectionUI::LinkFor(engine, UIAction::Facebook).empty(), !c.opens) << c.file;
        EXPECT_EQ(LevelSelectionUI::LinkFor(engine, UIAction::Twitter).empty(), !c.opens) << c.file;
    }
}

TEST(LevelSelectionUITest, OnlyPlainAsciiAddressesAreOpenedAndEveryOtherIsRefusedInOneLine) {
    const TestSupport::TempFolder dir;
    std::filesystem::create_directories(dir / "config");
    struct Case {
        std::string address;
        bool opens;
    };
    // A hex escape swallows every hex digit after it, so the character that follows one must not
    // be 0-9 or a-f; the p and g here end it.
    const Case cases[] = {
        {"https://example.org/page?a=1#top", true},
        {"https://example.org/caf%C3%A9", true},             // non-ASCII written as a URI writes it
        {"https://\xd0\xb0pple.com/", false},                // a Cyrillic a in the host
        {"https://example.org/\xe2\x80\xaegpj.exe", false},  // U+202E turns what follows around
        {"https://exam\xe2\x80\xaeple.org/", false},
        {"https://example.org/caf\xc3\xa9", false},  // unencoded: the system would read it its own way
        {"https://example.org/a\tb", false},
        {"https://example.org/\x01", false},
        {"https://example.org/\x7f", false},
        {"http://example.org/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // dump() escapes the tab and the control character, so the file stays valid JSON and the
        // refusal is due to the address. It throws on invalid UTF-8, so new cases need valid
        // sequences.
        std::ofstream(dir / "config" / "links.json", std::ios::trunc) << nlohmann::json{{"facebook", c.address}}.dump();
        Platform::Engine engine;
        engine.SetContentDir(dir.path());
        // Asking twice shows that a refusal is logged once per engine, not once per lookup.
        for (int click = 0; click < 2; ++click)
            EXPECT_EQ(LevelSelectionUI::LinkFor(engine, UIAction::Facebook), c.opens ? c.address : "");
        int lines = 0;
        for (const auto& line : engine.log().Lines()) lines += line.text.find("'facebook'") != std::string::npos;
        EXPECT_EQ(lines, c.opens ? 0 : 1);
    }
}

}  // namespace
