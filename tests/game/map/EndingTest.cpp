// The ending after the last level: hops, stars, the return of input, the
// buttons' fade, and what happens when the outro is short or missing.

#include "game/audio/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "support/AudioLog.h"
#include "support/MapFixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::MapScene;
using TestSupport::MapStart;
using TestSupport::Plays;

namespace {

// The map after the last level was passed, the outro playing for `outroSeconds`
// (none when 0), as the level controller leaves it.
MapStart Ending(int levels = 50) {
    // The completed count equals the build's level count, so no next level is left to open. The
    // outro is not playing yet; a test that needs it calls StartOutro on the finished map.
    return {.levels = levels, .preferences = {{Progress::LEVEL_COMPLETED, levels}}, .playEnding = true};
}

// An assertion here ends only this helper, not the calling test, and it needs the void return
// type.
void StartOutro(MapScene& map, float outroSeconds) {
    AudioManager& audio = AudioManager::Instance(map.engine);
    Sound* outro = audio.GetSound("Theme Outro");
    ASSERT_NE(outro, nullptr);
    // The length is set before the fade starts the sound, so the outro runs as long as the test
    // case asks, whatever the clip file holds.
    outro->clip.length = outroSeconds;
    audio.FadeIn("Theme Outro", 3.0f);
}

float ButtonAlpha(MapScene& map, const char* name) {
    return map.engine.Find(name)->GetComponent<Platform::Renderer>()->sharedMaterial()->color().a;
}

// Times are seconds since the run began, and -1 means the event was not seen. starsAt is
// overwritten by a later burst, so it is the only burst's time just when starBursts is 1.
struct Timeline {
    int hops = 0;
    int starBursts = 0;
    float starsAt = -1.0f;
    float inputBackAt = -1.0f;
    float alphaAt51 = -1.0f;
    float flagClearedAt = -1.0f;
    std::set<int> nodesVisited;
};

// Advances one frame at a time and samples the scene after each, so a recorded time can be up to
// one frame later than the event itself.
Timeline RunEnding(MapScene& map, float seconds) {
    Timeline line;
    LevelSelectionController& c = *map.controller();
    Platform::GameObject* smallGlow = nullptr;
    Platform::ParticleSystem* stars =
        map.engine.Find("particles_allCompleted_stars")->GetComponent<Platform::ParticleSystem>();
    // No node lies this far out, so the glow's first position already counts as a hop.
    Vector3 last{1e9f};
    bool starsWereEmitting = false;
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int f = 1; f <= frames; ++f) {
        map.Frames(1);
        const float now = static_cast<float>(f) / 60.0f;
        // The glow may not exist at first, so it is looked up again each frame until it is found.
        if (!smallGlow) smallGlow = map.engine.Find("SmallGlow");
        if (smallGlow && smallGlow->transform().position() != last) {
            last = smallGlow->transform().position();
            ++line.hops;
            for (const LevelSelector* n : c.levelSelectors) {
                // The comparison is exact: a node counts as visited only when the glow sits
                // precisely on it, not when it passes close by.
                if (n->transform().position() == last) line.nodesVisited.insert(n->levelIndex);
            }
        }
        // Only the change from silent to emitting counts, so one long burst is one burst.
        if (stars->isEmitting() && !starsWereEmitting) {
            ++line.starBursts;
            line.starsAt = now;
        }
        starsWereEmitting = stars->isEmitting();
        if (!c.disableInput && line.inputBackAt < 0.0f) line.inputBackAt = now;
        // Frame 3060 is second 51. A shorter run never gets here and leaves the alpha at -1.
        if (f == 51 * 60) line.alphaAt51 = ButtonAlpha(map, "Audio");
        if (!Progress::EndingDue(c.engine()) && line.flagClearedAt < 0.0f) line.flagClearedAt = now;
    }
    return line;
}

TEST(EndingTest, RunsItsFiftySecondTimelineToTheOutro) {
    MapScene map(Ending());
    ASSERT_EQ(map.error, "");
    StartOutro(map, 60.0f);
    const Timeline line = RunEnding(map, 53.0f);
    EXPECT_EQ(line.hops, 44);
    EXPECT_GT(line.nodesVisited.size(), 15u);
    EXPECT_EQ(line.starBursts, 1);
    EXPECT_NEAR(line.starsAt, 37.0f, 1.0f / 60.0f + 1e-3f);
    EXPECT_NEAR(line.inputBackAt, 50.0f, 0.02f);
    EXPECT_NEAR(line.alphaAt51, 0.5f, 0.01f);
    EXPECT_NEAR(ButtonAlpha(map, "Twitter"), 1.0f, 1e-3f);
    EXPECT_NEAR(line.flagClearedAt, 4.5f, 0.05f);
    EXPECT_NEAR(map.controller()->levelNumber->color.a, 0.88f, 1e-3f);  // faded in from 50 to 52.5 s
    EXPECT_NEAR(map.camera()->transform().position().z, -54.94f, 0.02f);
    EXPECT_EQ(Plays(map.engine, "Theme Level Select"), 1);  // only the start's, stopped at once: the outro still plays
}

TEST(EndingTest, AShortOrMissingOutroStillGivesTheMapBack) {
    // 0 means no outro at all, and 42 s ends before input returns at 50 s. The hops and the fade
    // must keep the same times in both cases.
    for (const float outro : {0.0f, 42.0f}) {
        MapScene map(Ending());
        if (outro > 0.0f) StartOutro(map, outro);
        const Timeline line = RunEnding(map, 53.0f);
        EXPECT_EQ(line.hops, 44) << outro;
        EXPECT_NEAR(line.inputBackAt, 50.0f, 0.02f) << outro;
        EXPECT_NEAR(line.alphaAt51, 0.5f, 0.01f) << outro;
        EXPECT_NEAR(ButtonAlpha(map, "Logo"), 1.0f, 1e-3f) << outro;
        EXPECT_EQ(Plays(map.engine, "Theme Level Select"), 2) << outro;  // back once the outro is gone
    }
}

TEST(EndingTest, HopsStayInsideTheNodesForAnyCount) {
    Platform::Random random(7);
    for (const int count : {1, 2, 3, 8, 49, 50}) {
        int previous = 0;
        for (int i = 0; i < 500; ++i) {
            // Results are zero-based, from 0 to count - 1. With a single node the hop has to
            // repeat 0, so the test for a different node starts at two.
            const int r = LevelSelectionController::NextHop(random, count, previous);
            ASSERT_GE(r, 0) << count;
            ASSERT_LT(r, count) << count;
            if (count > 1) {
                ASSERT_NE(r, previous) << count;
            }
            previous = r;
        }
    }
    // Fifty nodes jump by 25 on a repeat.
    Platform::Random seeded(3);
    // A previous hop of -1 matches no node, so this is the plain draw. The same seed then draws
    // the same number again, which now is a repeat: a first hop of 30 would become 55 % 50 = 5.
    const int first = LevelSelectionController::NextHop(seeded, 50, -1);
    Platform::Random again(3);
    EXPECT_EQ(LevelSelectionController::NextHop(again, 50, first), (first + 25) % 50);
}

TEST(EndingTest, AnEndingWithTheBuildsFewerLevelsHopsOnlyOverItsNodes) {
    MapScene map(Ending(8));
    StartOutro(map, 60.0f);
    // 34 s is enough for all 44 hops, and the run ends before the stars at 37 s.
    const Timeline line = RunEnding(map, 34.0f);
    EXPECT_EQ(line.hops, 44);
    for (const int index : line.nodesVisited) EXPECT_LE(index, 8);
}

}  // namespace
