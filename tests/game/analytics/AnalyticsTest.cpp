// The analytics facade: what each level event sends to the two services, in
// order, and where the level controller sends them from.

#include "game/analytics/Analytics.h"
#include "game/level/Game.h"
#include "platform/analytics/AnalyticsServices.h"
#include "platform/scene/SceneManager.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Plenara;
using nlohmann::json;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;

namespace {

// The events recorded since `from`, as the trace lists them.
json EventsSince(Platform::Engine& engine, std::size_t from) {
    // An explicit array, because a default json is null and would not equal the json::array values
    // the tests compare with. A `from` at or past the end of the recording gives this empty array
    // back.
    json out = json::array();
    const auto& recorded = engine.analytics().recorded();
    for (std::size_t i = from; i < recorded.size(); ++i) out.push_back(Platform::ToJson(recorded[i]));
    return out;
}

// The fixture build names its scenes "Level N".
constexpr const char* SCENE_NAME = "Level 7";

// Expected event of the standard service, fixed to level 7 like SCENE_NAME. Without `fields` the
// key is left out altogether, since a null or empty entry would make the comparison with a level
// start fail.
json Standard(const std::string& event, std::optional<json> fields = std::nullopt) {
    json e = {{"service", "standard"}, {"event", event}, {"name", SCENE_NAME}, {"index", 7}};
    if (fields) e["fields"] = *fields;
    return e;
}

// The score is the step count, 23 in these tests, and is present for "complete" and "fail" but
// absent for "start".
json Progression(const std::string& status, std::optional<int> score = std::nullopt) {
    json e = {{"service", "progression"}, {"event", "progression"}, {"name", "level_07"}, {"status", status}};
    if (score) e["score"] = *score;
    return e;
}

// The value is a float, so the counts passed as 1, 23 and 4 are stored as floating point numbers,
// which json compares with whole numbers by value.
json Design(const std::string& id, float value) {
    return {{"service", "progression"}, {"event", "design"}, {"name", id}, {"value", value}};
}

// Level 7 of a build, with the facade created as the application does.
struct AnalyticsLevel {
    AnalyticsLevel() {
        // EXPECT rather than ASSERT: a fatal assertion returns from its function, which googletest
        // does not allow in a constructor. A failure here is therefore recorded and the test goes
        // on.
        EXPECT_EQ(scene.error, "");
        Analytics::CreateAnalyticsObjects(scene.engine);
        facade = Analytics::Instance(scene.engine);
        EXPECT_NE(facade, nullptr);
    }
    // The scene owns the engine the facade is looked up in, so the pointer below must not be used
    // after this struct is gone.
    LevelScene scene{FixtureLevel("pieces.level"), 7};
    Analytics* facade = nullptr;
};

TEST(Analytics, LevelNamesHaveAtLeastTwoDigits) {
    for (const auto& [index, name] :
         {std::pair{7, "level_07"}, {0, "level_00"}, {9, "level_09"}, {12, "level_12"}, {100, "level_100"}}) {
        // Two digits are a minimum width and not a cut: 7 gains a zero, while 100 keeps all three
        // digits.
        EXPECT_EQ(Analytics::LevelName(index), name);
    }
}

TEST(Analytics, EachLevelEventSendsTheStandardThenTheProgressionThenTheDesignEvents) {
    // 61.5 is exact in binary, so the double here equals the 61.5f that is sent; a time like 61.6
    // would differ between the two types. Three different numbers also make swapped arguments
    // show.
    const json dictionary = {{"steps", 23}, {"undos", 4}, {"time", 61.5}};
    struct Case {
        std::string what;
        std::function<void(Analytics&)> send;
        json expected;
    };
    // Quit and restart share the "levelQuit" event and the "fail" status. Only the prefix of their
    // design events, QuitToMenu or Restart, tells them apart.
    const Case cases[] = {
        {"start", [](Analytics& a) { a.LevelStart(); }, json::array({Standard("levelStart"), Progression("start")})},
        {"complete", [](Analytics& a) { a.LevelCompleted(23, 4, 61.5f); },
         json::array({Standard("levelComplete", dictionary), Progression("complete", 23),
                      Design("Completed:completed:level_07", 1), Design("Completed:steps:level_07", 23),
                      Design("Completed:undos:level_07", 4), Design("Completed:time:level_07", 61.5f)})},
        {"quit", [](Analytics& a) { a.LevelQuitToMenu(23, 4, 61.5f); },
         json::array({Standard("levelQuit", dictionary), Progression("fail", 23), Design("QuitToMenu:quit:level_07", 1),
                      Design("QuitToMenu:steps:level_07", 23), Design("QuitToMenu:undos:level_07", 4),
                      Design("QuitToMenu:time:level_07", 61.5f)})},
        {"restart", [](Analytics& a) { a.LevelRestart(23, 4, 61.5f); },
         json::array({Standard("levelQuit", dictionary), Progression("fail", 23), Design("Restart:restart:level_07", 1),
                      Design("Restart:steps:level_07", 23), Design("Restart:undos:level_07", 4),
                      Design("Restart:time:level_07", 61.5f)})},
    };
    AnalyticsLevel level;
    for (const Case& c : cases) {
        // All cases use one facade and one growing recording, so each remembers where its own
        // events begin. No frame is run here, which keeps the level's own start event out.
        const std::size_t before = level.scene.engine.analytics().recorded().size();
        c.send(*level.facade);
        EXPECT_EQ(EventsSince(level.scene.engine, before), c.expected) << c.what;
    }
}

TEST(Analytics, OneFacadePerProcessInitialisedOnceAndKeptAcrossLoads) {
    AnalyticsLevel level;
    // The fixture has already created the facade, so this second call must leave the count at one.
    Analytics::CreateAnalyticsObjects(level.scene.engine);
    EXPECT_EQ(level.scene.engine.FindObjectsOfType<Analytics>().size(), 1u);
    EXPECT_TRUE(level.scene.engine.analytics().progression().IsInitialized());
    // Loading another scene unloads level 7, and the facade must still be found at the same
    // address afterwards.
    ASSERT_EQ(level.scene.engine.scenes().LoadSceneNow(3), "");
    EXPECT_EQ(Analytics::Instance(level.scene.engine), level.facade);
}

TEST(Analytics, TheLevelReportsItsStartAndHowItEnded) {
    struct Case {
        std::string what;
        std::function<void(Game&)> end;
        std::string standard;
        std::string category;
    };
    const Case cases[] = {
        {"menu", [](Game& g) { g.AnimateToLevelSelection(1.5f); }, "levelQuit", "QuitToMenu:quit:level_07"},
        {"goal", [](Game& g) { g.LevelPassed(); }, "levelComplete", "Completed:completed:level_07"},
        {"restart", [](Game& g) { g.RestartLevel(); }, "levelQuit", "Restart:restart:level_07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine and level for each case, because every way of ending leaves the level it
        // was called on.
        AnalyticsLevel level;
        level.scene.Frames(1);  // the scene starts: the level start
        EXPECT_EQ(EventsSince(level.scene.engine, 0), json::array({Standard("levelStart"), Progression("start")}));
        c.end(*Game::Instance(level.scene.engine));
        // The end is reported once the level is unloaded (a restart at once),
        // named for the level even though the map's scene loads meanwhile.
        level.scene.Frames(400);
        // Skips the two start events checked above, so index 0 is the first event of the ending.
        const json events = EventsSince(level.scene.engine, 2);
        // Six is one standard event, one progression event and four design events: the ending
        // itself, steps, undos and time. It must be fatal, as the lines below index into the
        // array. More may follow, such as the start of a new attempt.
        ASSERT_GE(events.size(), 6u) << events.dump(1);
        EXPECT_EQ(events[0]["event"], c.standard);
        EXPECT_EQ(events[0]["name"], SCENE_NAME);
        EXPECT_EQ(events[0]["index"], 7);
        EXPECT_EQ(events[1]["name"], "level_07");
        EXPECT_EQ(events[2]["name"], c.category);
        // Nothing else about that level: one end per attempt.
        for (std::size_t i = 6; i < events.size(); ++i) EXPECT_NE(events[i]["event"], "levelQuit") << i;
    }
}

TEST(Analytics, WithoutTheFacadeALevelReportsNothing) {
    // The bare scene, without AnalyticsLevel, so CreateAnalyticsObjects is not called. The start
    // and the restart below then have no facade to report through.
    LevelScene scene{FixtureLevel("pieces.level"), 7};
    ASSERT_EQ(scene.error, "");
    scene.Frames(1);
    Game::Instance(scene.engine)->RestartLevel();
    scene.Frames(2);
    EXPECT_TRUE(scene.engine.analytics().recorded().empty());
}

}  // namespace
