// Named sounds: play modes, clip variants, random pitch and volume, fades,
// the persisted mute, solos, finding the one manager and the sound template.

#include "game/GameComponents.h"
#include "game/audio/AudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/backends/headless/HeadlessRun.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <set>

using namespace Platform;
using Plenara::AudioManager;
using Plenara::NextOneWillBe;
using Plenara::PlayMode;
using Plenara::Sound;

namespace {

// Drives a manager of named sounds in an engine without a window and judges it by the sources it
// sets up and by the engine's log of plays. Sounds are handed over inside a creation batch, so
// they are in place when the manager wakes and makes its sources. Playing by name then adds to the
// log, while frames of one sixtieth of a second move the sources' time and the fades, which run as
// engine tasks. Other tests write their own templates, scenes and preferences to a temporary
// folder, and the last ones measure the game's own sound template.
constexpr float STEP = 1.0f / 60.0f;

// The clip is called after the sound with "-clip" added, so a test can tell a clip's name in the
// log from the name that was asked for. Fields not set here keep the defaults of Sound.
Sound MakeSound(const std::string& name, PlayMode mode = PlayMode::Play, float length = 1.0f) {
    Sound sound;
    sound.name = name;
    sound.clip = AudioClip{name + "-clip", length};
    sound.onPlay = mode;
    return sound;
}

// "v0", "s3", ...
std::string Numbered(const std::string& prefix, std::size_t number) {
    std::string text = prefix;
    text += std::to_string(number);
    return text;
}

// The clip at index i is named "v" followed by i, so the clip in the log can be checked against
// the index the sound remembers.
std::vector<AudioClip> Variants(int count) {
    std::vector<AudioClip> clips;
    for (int i = 0; i < count; ++i) clips.push_back(AudioClip{Numbered("v", static_cast<std::size_t>(i)), 0.1f});
    return clips;
}

// A folder of content made by the test: templates and scenes.
struct TempContent {
    std::filesystem::path dir;

    // The process id and the test's name go into the path, so tests running side by side do not
    // write into each other's folder. Just the templates folder is made; a file in another
    // subfolder would need that folder created first.
    TempContent() {
        dir =
            std::filesystem::temp_directory_path() / ("plenara-audio-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "templates");
    }
    // Removes everything written below the folder, so an engine that still needs these files must
    // not outlive it.
    ~TempContent() { std::filesystem::remove_all(dir); }
    // A copy would delete the same folder a second time, and the first one to go would take the
    // files from the other.
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the engine reads it.
    void Write(const std::string& relative, const std::string& text) const { std::ofstream(dir / relative) << text; }
    // The object in the template is called "Sounds", which lets a test see that the manager gets
    // its proper name when it is created.
    void WriteManagerTemplate() const {
        Write("templates/AudioManager.json", R"({"objects": [{"name": "Sounds", "components": [
            {"type": "AudioManager", "fields": {"sounds": [
              {"name": "Theme", "clip": {"name": "theme", "length": 60}, "volume": 0.5, "loop": true}]}}]}]})");
    }
};

// A fresh engine for each test keeps the play log, the tasks and the preferences of one test out
// of the next.
struct AudioManagerTest : ::testing::Test {
    Engine engine;

    // Registration comes first because templates and scenes refer to component types by name.
    void SetUp() override { Plenara::RegisterGameComponents(engine); }

    // A manager on an object named "AudioManager", with its sounds set before it wakes.
    AudioManager* Make(std::vector<Sound> sounds) {
        AudioManager* manager = nullptr;
        {
            // The inner braces matter: the batch ends with them, and the manager wakes then. The
            // list must be filled before that, since waking turns it into sources.
            Engine::CreationBatch batch(engine);
            manager = engine.CreateObject(AudioManager::NAME)->AddComponent<AudioManager>();
            manager->sounds = std::move(sounds);
        }
        return manager;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(STEP);
    }
    // The log holds other kinds of record too, so only starts and one-shots are kept, in the order
    // they happened.
    std::vector<std::string> PlayedClips() {
        std::vector<std::string> clips;
        for (const PlayRecord& r : engine.audio().playLog()) {
            if (r.kind == PlayKind::Play || r.kind == PlayKind::OneShot) clips.push_back(r.clip);
        }
        return clips;
    }
    std::size_t PlayCount() { return PlayedClips().size(); }
};

// --- loading --------------------------------------------------------------------

TEST_F(AudioManagerTest, LoadGivesEachSoundItsOwnSourceOnce) {
    // Settings that differ from the defaults, so a field that is not copied to the source shows up
    // below.
    Sound theme = MakeSound("Theme");
    theme.volume = 0.4f;
    theme.pitch = 1.2f;
    theme.loop = true;
    theme.mute = true;
    theme.outputAudioMixerGroup = "Music";
    AudioManager* manager = Make({theme, MakeSound("Click")});
    EXPECT_TRUE(manager->soundsLoaded);
    EXPECT_TRUE(manager->gameObject().keptAcrossLoads());
    std::vector<AudioSource*> sources;
    manager->gameObject().GetComponents(sources);
    ASSERT_EQ(sources.size(), 2u);
    const AudioSource* source = manager->sounds[0].source;
    // Sources are made in the order of the list, so the first sound owns the first source on the
    // object.
    EXPECT_EQ(source, sources[0]);
    EXPECT_EQ(source->clip, theme.clip);
    EXPECT_EQ(source->volume, 0.4f);
    EXPECT_EQ(source->pitch, 1.2f);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->mute);
    EXPECT_EQ(source->outputAudioMixerGroup, "Music");
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_FALSE(source->isPlaying());

    // Loading again must not add sources: waking has already done it, and a second set would leave
    // sounds with sources nobody controls.
    manager->LoadSounds();
    sources.clear();
    manager->gameObject().GetComponents(sources);
    EXPECT_EQ(sources.size(), 2u);
}

// --- play modes -----------------------------------------------------------------

TEST_F(AudioManagerTest, RepeatedPlayRestartsExceptCutNewButAlwaysTakesTheNewPitch) {
    struct Case {
        PlayMode mode;
        bool restarts;
    };
    const Case cases[] = {{PlayMode::Play, true}, {PlayMode::CutOld, true}, {PlayMode::CutNew, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Each case gets its own engine, so the log counts one case's plays and no manager from an
        // earlier case is around.
        Engine local;
        AudioManager* manager = nullptr;
        {
            Engine::CreationBatch batch(local);
            manager = local.CreateObject(AudioManager::NAME)->AddComponent<AudioManager>();
            manager->sounds = {MakeSound("Engine Hum", c.mode, 2.0f)};
        }
        Sound& sound = manager->sounds[0];
        manager->Play("Engine Hum");
        // Twenty frames are about 0.33 seconds, well inside the clip's 2 seconds, so the second
        // play meets a source that is still sounding.
        for (int i = 0; i < 20; ++i) local.Frame(STEP);
        const float elapsed = sound.source->time();
        ASSERT_GT(elapsed, 0.3f);
        // The pitch is changed on the sound, not on the source, so it reaches the source only
        // through the next play.
        sound.pitch = 2.0f;
        manager->Play("Engine Hum");
        EXPECT_EQ(sound.source->pitch, 2.0f);
        EXPECT_TRUE(sound.IsPlaying());
        // A restart puts the time back to 0. CutNew must leave it exactly where it was and add no
        // record to the log, although it has taken the new pitch.
        EXPECT_EQ(sound.source->time(), c.restarts ? 0.0f : elapsed);
        EXPECT_EQ(local.audio().playLog().size(), c.restarts ? 2u : 1u);
    }
}

TEST_F(AudioManagerTest, CutNewPlaysAgainOnceTheSourceHasFallenSilent) {
    AudioManager* manager = Make({MakeSound("Blip", PlayMode::CutNew, 0.1f)});
    manager->Play("Blip");
    // Ten frames are about 0.17 seconds and the clip lasts 0.1, so the source has gone silent and
    // CutNew no longer has anything to protect.
    Frames(10);
    manager->Play("Blip");
    EXPECT_EQ(PlayCount(), 2u);
}

TEST_F(AudioManagerTest, PlayModesTreatTheSourceVolumeAsTheirOwn) {
    // Play keeps whatever volume the source has (a fade's); CutOld draws its
    // own around the default; a one-shot scales the source volume.
    Sound play = MakeSound("Music", PlayMode::Play);
    play.randomizeVolume = 0.3f;
    Sound cut = MakeSound("Hit", PlayMode::CutOld);
    cut.volume = 0.5f;
    cut.randomizeVolume = 0.2f;
    Sound shot = MakeSound("Step", PlayMode::PlayOneShot, 0.2f);
    shot.volume = 0.8f;
    shot.randomizeVolume = 0.25f;
    AudioManager* manager = Make({play, cut, shot});
    // Stands in for a fade under way. Play must leave this volume alone even though the sound asks
    // for a random volume.
    manager->sounds[0].SetVolume(0.25f);
    for (int i = 0; i < 50; ++i) {
        manager->Play("Music");
        manager->Play("Hit");
        manager->Play("Step");
        EXPECT_EQ(manager->sounds[0].source->volume, 0.25f);
        // CutOld draws on both sides of the default: 0.5 less or plus 0.2 gives 0.3 to 0.7.
        const float cutVolume = manager->sounds[1].source->volume;
        EXPECT_GE(cutVolume, 0.3f);
        EXPECT_LE(cutVolume, 0.7f);
        EXPECT_EQ(manager->sounds[2].source->volume, 0.8f);
        EXPECT_EQ(manager->sounds[2].source->clip, shot.clip);
        // The one-shot is the last play in each round, so the newest record is its own.
        const PlayRecord& oneShot = engine.audio().playLog().back();
        ASSERT_EQ(oneShot.kind, PlayKind::OneShot);
        // A one-shot is varied downwards only: 0.8 times 0.75 is 0.6, and 0.8 is the most. The
        // variation belongs to the record, while the source stays at 0.8. The tiny allowance
        // covers float rounding.
        EXPECT_GE(oneShot.volume, 0.8f * 0.75f - 1e-6f);
        EXPECT_LE(oneShot.volume, 0.8f);
    }
    // No frame runs during the loop, so time stands still and none of the one-shots has ended.
    EXPECT_GT(manager->sounds[2].source->oneShotCount(), 1u);  // one-shots overlap
}

TEST_F(AudioManagerTest, RandomPitchAndCutVolumeAreClampedToTheirRanges) {
    Sound wild = MakeSound("Wild", PlayMode::CutOld);
    wild.pitch = 1.0f;
    // The spread is far wider than the allowed range. For the volume, a draw within 5 of the
    // default mostly falls outside 0 to 1 and has to be cut back.
    wild.randomizePitch = 5.0f;
    wild.randomizeVolume = 5.0f;
    AudioManager* manager = Make({wild});
    const AudioSource* source = manager->sounds[0].source;
    std::set<float> pitchEnds;
    std::set<float> volumeEnds;
    for (int i = 0; i < 300; ++i) {
        manager->Play("Wild");
        EXPECT_GE(source->pitch, Sound::MIN_PITCH);
        EXPECT_LE(source->pitch, Sound::MAX_PITCH);
        EXPECT_GE(source->volume, 0.0f);
        EXPECT_LE(source->volume, 1.0f);
        // Exact comparison works because clamping hands back the limit itself and not a value
        // close to it.
        if (source->pitch == Sound::MIN_PITCH || source->pitch == Sound::MAX_PITCH) pitchEnds.insert(source->pitch);
        if (source->volume == 0.0f || source->volume == 1.0f) volumeEnds.insert(source->volume);
    }
    // Draws beyond both ends happen often at this spread, and land on the ends.
    EXPECT_EQ(pitchEnds, (std::set<float>{Sound::MIN_PITCH, Sound::MAX_PITCH}));
    // Holding both ends proves that draws are clamped on either side, which the range checks in
    // the loop could not show on their own.
    EXPECT_EQ(volumeEnds, (std::set<float>{0.0f, 1.0f}));
}

// --- variants -------------------------------------------------------------------

TEST_F(AudioManagerTest, VariantsFollowTheirChoiceRule) {
    // One choice rule with a number of variants, and the indices it may produce.
    struct Case {
        NextOneWillBe rule;
        int variants;
        std::set<int> allowed;  // every index that may come, and each does
        bool neverSameTwice;    // no index twice in a row
    };
    const Case cases[] = {
        {NextOneWillBe::RandomButNotSameAsPrevious, 2, {0, 1}, true},
        {NextOneWillBe::RandomButNotSameAsPrevious, 3, {0, 1, 2}, true},
        {NextOneWillBe::RandomButNotSameAsPrevious, 1, {0}, false},
        {NextOneWillBe::Random, 3, {0, 1, 2}, false},
        {NextOneWillBe::NextOneInOrder, 2, {1}, false},
        {NextOneWillBe::NextOneInOrder, 3, {1}, false},
        {NextOneWillBe::NextOneInOrder, 1, {0}, false},
        {static_cast<NextOneWillBe>(7), 3, {0}, false},
    };
    // With a single variant the rule against repeats has nothing else to pick, so it must return 0
    // again instead of searching for another. A rule value outside the enumeration, such as 7,
    // falls back to index 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << static_cast<int>(c.rule) << ", " << c.variants << " variants");
        Sound sound = MakeSound("Step", PlayMode::PlayOneShot, 0.1f);
        sound.clipArray = Variants(c.variants);
        sound.nextOneWillBe = c.rule;
        Engine local;
        AudioManager* manager = nullptr;
        {
            Engine::CreationBatch batch(local);
            manager = local.CreateObject(AudioManager::NAME)->AddComponent<AudioManager>();
            manager->sounds = {sound};
        }
        std::set<int> seen;
        // No variant has index -1, so the first play cannot count as a repeat.
        int previous = -1;
        // Sixty plays are enough for each allowed index of the random rules to turn up, which the
        // final comparison of the sets relies on.
        for (int i = 0; i < 60; ++i) {
            manager->Play("Step");
            const int index = manager->sounds[0].previouslyPlayedIndex;
            EXPECT_TRUE(c.allowed.count(index)) << index;
            // The remembered index and the clip that was really played must agree; an index
            // updated without changing the clip would be caught here.
            EXPECT_EQ(local.audio().playLog().back().clip, Numbered("v", static_cast<std::size_t>(index)));
            if (c.neverSameTwice) {
                EXPECT_NE(index, previous);
            }
            seen.insert(index);
            previous = index;
        }
        EXPECT_EQ(seen, c.allowed);
    }
}

// The index starts at -1 and is written only when a variant is chosen, so a sound with just one
// clip keeps it.
TEST_F(AudioManagerTest, SoundWithoutVariantsPlaysItsClipAndKeepsTheIndex) {
    AudioManager* manager = Make({MakeSound("Tick", PlayMode::CutOld)});
    manager->Play("Tick");
    EXPECT_EQ(manager->sounds[0].previouslyPlayedIndex, -1);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Tick-clip"}));
}

// --- lookup -----------------------------------------------------------------------

TEST_F(AudioManagerTest, UnknownNameDoesNothingAndIsOnlyNoted) {
    AudioManager* manager = Make({MakeSound("Theme")});
    // Setting up may have logged lines of its own, so the log is emptied to leave room for nothing
    // but what these calls write.
    engine.log().Clear();
    manager->Play("Nope");
    manager->Pause("Nope");
    manager->Stop("Nope");
    manager->FadeIn("Nope", 1.0f);
    manager->FadeOut("Nope", 1.0f);
    manager->FadeOutAndPause("theme");  // names are case-sensitive
    EXPECT_EQ(manager->GetSound("Nope"), nullptr);
    Frames(3);
    EXPECT_TRUE(engine.audio().playLog().empty());
    EXPECT_TRUE(engine.log().Lines().empty());
    // A fade for an unknown name must not start a task, since it would have no source to work on.
    EXPECT_EQ(engine.tasks().RunningCount(), 0u);
    // The names are kept in a set, so "Nope" is listed once however many calls used it.
    EXPECT_EQ(engine.audio().unknownSounds(), (std::set<std::string>{"Nope", "theme"}));
}

TEST_F(AudioManagerTest, OnlyTheFirstOfTwoSoundsWithOneNamePlays) {
    Sound first = MakeSound("Dup", PlayMode::CutOld);
    Sound second = MakeSound("Dup", PlayMode::CutOld);
    first.clip.name = "first";
    second.clip.name = "second";
    AudioManager* manager = Make({first, second});
    // CutOld restarts at every call, so three calls leave three records.
    for (int i = 0; i < 3; ++i) manager->Play("Dup");
    manager->FadeIn("Dup", 0.1f);
    // The fade in begins by playing the sound, which makes the fourth record. All four carry the
    // first sound's clip.
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>(4, "first")));
    EXPECT_EQ(manager->GetSound("Dup"), &manager->sounds[0]);
    EXPECT_FALSE(manager->sounds[1].IsPlaying());
}

TEST_F(AudioManagerTest, PauseAndStopByName) {
    AudioManager* manager = Make({MakeSound("Theme", PlayMode::Play, 10.0f)});
    manager->Play("Theme");
    Frames(5);
    manager->Pause("Theme");
    EXPECT_TRUE(manager->sounds[0].source->isPaused());
    EXPECT_FALSE(manager->sounds[0].IsPlaying());
    // Playing a paused sound sets it going again, so no separate call to resume is needed.
    manager->Play("Theme");
    EXPECT_TRUE(manager->sounds[0].IsPlaying());
    manager->Stop("Theme");
    EXPECT_FALSE(manager->sounds[0].IsPlaying());
    // Stopping also leaves the source not paused, so a stopped sound cannot be mistaken for one
    // waiting to go on.
    EXPECT_FALSE(manager->sounds[0].source->isPaused());
}

// --- fades ------------------------------------------------------------------------

TEST_F(AudioManagerTest, FadeInReachesHalfAtHalfTimeAndTheDefaultAfterTheEnd) {
    Sound theme = MakeSound("Theme", PlayMode::Play, 60.0f);
    theme.volume = 0.8f;
    theme.loop = true;
    AudioManager* manager = Make({theme});
    const AudioSource* source = manager->sounds[0].source;
    manager->FadeIn("Theme", 1.0f);
    EXPECT_TRUE(source->isPlaying());
    // The fade sets the volume to 0 within the call, before any frame has run; otherwise the theme
    // would be heard at full volume for a moment.
    EXPECT_EQ(source->volume, 0.0f);
    Frames(30);  // 0.5 s
    // Half of one second towards a default of 0.8 is 0.4. The tolerance is for the thirty frame
    // times added up as floats.
    EXPECT_NEAR(source->volume, 0.4f, 1e-4f);
    Frames(30);  // 1 s
    EXPECT_NEAR(source->volume, 0.8f, 1e-4f);
    Frames(1);
    // From here the comparison is exact: past its end the fade writes the default itself, not a
    // sum that only comes near it.
    EXPECT_EQ(source->volume, 0.8f);
    Frames(1);
    EXPECT_EQ(engine.tasks().RunningCount(), 0u);  // the fade is over and writes no more
    // A volume set by hand after the fade must stay, which it would not if the task were still
    // writing.
    manager->sounds[0].SetVolume(0.1f);
    Frames(2);
    EXPECT_EQ(source->volume, 0.1f);
}

// Both fades go down in the same way and differ at the end. Pausing keeps the place in the clip
// and the volume at 0, while stopping puts the default volume back so that the next plain play can
// be heard.
TEST_F(AudioManagerTest, FadeOutEndsPausedAtSilenceOrStoppedAtTheDefault) {
    struct Case {
        bool pauseAtEnd;
        bool paused;
        float volumeAtEnd;
    };
    const Case cases[] = {{true, true, 0.0f}, {false, false, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pauseAtEnd ? "FadeOutAndPause" : "FadeOut");
        Engine local;
        AudioManager* manager = nullptr;
        {
            Engine::CreationBatch batch(local);
            manager = local.CreateObject(AudioManager::NAME)->AddComponent<AudioManager>();
            Sound theme = MakeSound("Theme", PlayMode::Play, 60.0f);
            theme.volume = 0.6f;
            manager->sounds = {theme};
        }
        const AudioSource* source = manager->sounds[0].source;
        manager->Play("Theme");
        if (c.pauseAtEnd) {
            manager->FadeOutAndPause("Theme", 0.5f);
        } else {
            manager->FadeOut("Theme", 0.5f);
        }
        // Fifteen frames are 0.25 seconds, half of the fade, so 0.6 has come down to 0.3.
        for (int i = 0; i < 15; ++i) local.Frame(STEP);
        EXPECT_NEAR(source->volume, 0.3f, 1e-4f);  // half way down
        EXPECT_TRUE(source->isPlaying());
        // That makes 32 frames or about 0.53 seconds, enough to pass the end at 0.5 and let the
        // task finish.
        for (int i = 0; i < 17; ++i) local.Frame(STEP);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->isPaused(), c.paused);
        EXPECT_EQ(source->volume, c.volumeAtEnd);
        EXPECT_EQ(local.tasks().RunningCount(), 0u);
    }
}

TEST_F(AudioManagerTest, FadeInBringsAPausedThemeBackToItsDefault) {
    Sound theme = MakeSound("Theme", PlayMode::Play, 60.0f);
    theme.volume = 0.7f;
    theme.loop = true;
    AudioManager* manager = Make({theme});
    const AudioSource* source = manager->sounds[0].source;
    manager->FadeIn("Theme", 0.2f);
    // Twenty frames are about 0.33 seconds, so the 0.2 second fade in is over before the fade out
    // begins and the two do not overlap.
    Frames(20);
    manager->FadeOutAndPause("Theme", 0.5f);
    Frames(40);
    ASSERT_TRUE(source->isPaused());
    ASSERT_EQ(source->volume, 0.0f);
    // The source is now paused at volume 0. The fade has to aim for the sound's own default of
    // 0.7, because aiming for the source's present volume would leave the theme silent.
    manager->FadeIn("Theme", 0.5f);
    Frames(40);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->volume, 0.7f);
}

// Fades are independent tasks writing to one source. Starting a second leaves the first running,
// so a caller that overlaps them gets the final volume of whichever ends last.
TEST_F(AudioManagerTest, ALaterFadeDoesNotCancelAnEarlierOne) {
    Sound theme = MakeSound("Theme", PlayMode::Play, 60.0f);
    theme.volume = 0.5f;
    AudioManager* manager = Make({theme});
    const AudioSource* source = manager->sounds[0].source;
    manager->FadeIn("Theme", 1.0f);
    Frames(6);
    manager->FadeOut("Theme", 0.25f);
    EXPECT_EQ(engine.tasks().RunningCount(), 2u);
    // Twenty frames are about 0.33 seconds, past the 0.25 of the fade out. The fade in has then
    // run 26 of its 60 frames.
    Frames(20);
    // The fade out has stopped the sound; the fade in still runs and ends at the default.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(engine.tasks().RunningCount(), 1u);
    // The fade in passes its 60th frame during these. It still writes the default volume at its
    // end, although the sound was stopped long before.
    Frames(40);
    EXPECT_EQ(engine.tasks().RunningCount(), 0u);
    EXPECT_EQ(source->volume, 0.5f);
}

TEST_F(AudioManagerTest, FadeOfNoTimeFinishesAtOnceWithoutBadVolumes) {
    AudioManager* manager = Make({MakeSound("Theme", PlayMode::Play, 60.0f)});
    const AudioSource* source = manager->sounds[0].source;
    // Zero elapsed time over zero duration would be 0/0, which is not a number and would spread
    // into every later volume.
    manager->FadeIn("Theme", 0.0f);  // before the first frame the frame time is 0 too
    EXPECT_FALSE(std::isnan(source->volume));
    Frames(2);
    EXPECT_EQ(source->volume, 1.0f);
    // A negative duration is treated like none: the fade goes straight to its end, here paused at
    // volume 0.
    manager->FadeOutAndPause("Theme", -1.0f);
    Frames(2);
    EXPECT_TRUE(source->isPaused());
    EXPECT_EQ(source->volume, 0.0f);
}

// --- mute and solos ---------------------------------------------------------------

TEST(AudioManagerMute, MuteIsPersistedAndRestoredAtTheNextStart) {
    TempContent content;
    // The file lives outside the engines below, so it is all that carries over from one start to
    // the next.
    const auto prefs = content.dir / "prefs.json";
    // The preferences are opened before the manager is made, since it reads the stored mute when
    // it wakes at the end of the batch.
    auto start = [&](Engine& engine) {
        Plenara::RegisterGameComponents(engine);
        engine.preferences().Open(prefs);
        Engine::CreationBatch batch(engine);
        auto* manager = engine.CreateObject(AudioManager::NAME)->AddComponent<AudioManager>();
        manager->sounds = {MakeSound("Theme")};
        return manager;
    };
    {
        // Each block is one run of the game: its engine goes away at the closing brace, and the
        // next block has just the file to go by.
        Engine engine;
        AudioManager* manager = start(engine);
        EXPECT_FALSE(manager->IsMuted());
        EXPECT_EQ(engine.audio().listenerVolume(), 1.0f);
        manager->Mute();
        EXPECT_TRUE(manager->IsMuted());
        EXPECT_EQ(engine.audio().listenerVolume(), 0.0f);
    }
    {
        Engine engine;
        AudioManager* manager = start(engine);
        EXPECT_EQ(engine.audio().listenerVolume(), 0.0f);  // starts silent
        manager->UnMute();
        // Unmuting removes the key instead of storing a 0, so the preferences look as if sound had
        // never been muted.
        EXPECT_FALSE(engine.preferences().HasKey(AudioManager::AUDIO_MUTED));
        EXPECT_EQ(engine.audio().listenerVolume(), 1.0f);
    }
    {
        Engine engine;
        AudioManager* manager = start(engine);
        EXPECT_FALSE(manager->IsMuted());
        EXPECT_EQ(engine.audio().listenerVolume(), 1.0f);
    }
}

TEST_F(AudioManagerTest, IsMutedReadsAnyPositiveValue) {
    AudioManager* manager = Make({});
    // Muted means greater than zero, not merely different from it: 5 counts as muted and -1 does
    // not.
    const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {5, true}, {-1, false}};
    EXPECT_FALSE(manager->IsMuted());  // absent
    for (const auto& [stored, muted] : cases) {
        engine.preferences().SetInt(AudioManager::AUDIO_MUTED, stored);
        EXPECT_EQ(manager->IsMuted(), muted) << stored;
    }
}

// A source is muted if its sound is muted, or if some sound is solo and this one is not. With
// solos on the first and third of three sounds, just the second falls silent. A solo does not lift
// a sound's own mute.
TEST_F(AudioManagerTest, SolosMuteEveryOtherSourceAtLoad) {
    struct Case {
        std::string label;
        std::vector<bool> solo;
        std::vector<bool> mute;
        std::vector<bool> sourceMuted;
    };
    const Case cases[] = {
        {"no solo: own mute", {false, false, false}, {false, true, false}, {false, true, false}},
        {"one solo", {false, true, false}, {false, false, false}, {true, false, true}},
        {"muted solo stays muted", {true, false}, {true, false}, {true, true}},
        {"two solos", {true, false, true}, {false, false, false}, {false, true, false}},
    };
    for (const Case& c : cases) {
        // The label names the case in a failure, as the index alone would not tell which
        // combination it was.
        SCOPED_TRACE(c.label);
        Engine local;
        AudioManager* manager = nullptr;
        {
            Engine::CreationBatch batch(local);
            manager = local.CreateObject(AudioManager::NAME)->AddComponent<AudioManager>();
            for (std::size_t i = 0; i < c.solo.size(); ++i) {
                Sound sound = MakeSound(Numbered("s", i));
                sound.solo = c.solo[i];
                sound.mute = c.mute[i];
                manager->sounds.push_back(sound);
            }
        }
        for (std::size_t i = 0; i < c.solo.size(); ++i)
            EXPECT_EQ(manager->sounds[i].source->mute, c.sourceMuted[i]) << i;
        // Taking the solos away and toggling again gives every source its own mute.
        for (Sound& sound : manager->sounds) sound.solo = false;
        // Solos change the source's mute and leave the sound's own setting as it was. That is why
        // working the mutes out again can restore them.
        manager->ToggleMutesForSolos();
        for (std::size_t i = 0; i < c.solo.size(); ++i) EXPECT_EQ(manager->sounds[i].source->mute, c.mute[i]) << i;
    }
}

// --- finding the manager ------------------------------------------------------------

TEST_F(AudioManagerTest, InstanceIsTheManagerOfTheScene) {
    AudioManager* manager = Make({MakeSound("Theme")});
    EXPECT_EQ(&AudioManager::Instance(engine), manager);
    EXPECT_EQ(&AudioManager::Instance(engine), manager);
}

TEST_F(AudioManagerTest, InstanceIsCreatedFromTheTemplateAndForgottenWhenDestroyed) {
    TempContent content;
    content.WriteManagerTemplate();
    // The content folder has to be set before the first request, because that request loads the
    // template when the scene has no manager.
    engine.SetContentDir(content.dir);
    AudioManager& first = AudioManager::Instance(engine);
    EXPECT_EQ(first.gameObject().name, AudioManager::NAME);  // renamed from the template's "Sounds"
    EXPECT_TRUE(first.gameObject().keptAcrossLoads());
    ASSERT_NE(first.GetSound("Theme"), nullptr);
    EXPECT_EQ(&AudioManager::Instance(engine), &first);
    EXPECT_EQ(engine.FindObjectsOfType<AudioManager>().size(), 1u);

    engine.Destroy(first.gameObject());
    // Destroying takes effect as the frame runs, so one frame passes before the manager is asked
    // for again. The first reference must not be used from here on.
    Frames(1);
    // The new manager may land at the old one's address, so comparing addresses would prove
    // nothing. What counts is that there is one manager and that it can play.
    AudioManager& second = AudioManager::Instance(engine);
    EXPECT_EQ(engine.FindObjectsOfType<AudioManager>().size(), 1u);
    second.Play("Theme");  // a live manager: it plays
    EXPECT_TRUE(second.GetSound("Theme")->IsPlaying());
    EXPECT_TRUE(engine.contentErrors().empty());
}

TEST_F(AudioManagerTest, MissingTemplateIsReportedAndASilentManagerStandsIn) {
    TempContent content;  // no template in it
    engine.SetContentDir(content.dir);
    AudioManager& manager = AudioManager::Instance(engine);
    EXPECT_EQ(engine.contentErrors().size(), 1u);
    EXPECT_EQ(manager.gameObject().name, AudioManager::NAME);
    manager.Play("Theme");
    EXPECT_TRUE(engine.audio().playLog().empty());
    EXPECT_EQ(&AudioManager::Instance(engine), &manager);
    EXPECT_EQ(engine.contentErrors().size(), 1u);  // not tried again
}

TEST_F(AudioManagerTest, ManagerAndItsFadesSurviveASceneLoadAndACopyInTheSceneGoes) {
    TempContent content;
    content.WriteManagerTemplate();
    content.Write("one.json", R"({"objects": [{"name": "One"}]})");
    // The second scene brings a manager of its own, so for a short while two exist and one has to
    // give way.
    content.Write("two.json",
                  R"({"objects": [{"name": "Two"}, {"template": "AudioManager", "name": "AudioManager"}]})");
    engine.SetContentDir(content.dir);
    engine.scenes().SetBuildScenes({{"One", content.dir / "one.json"}, {"Two", content.dir / "two.json"}});
    ASSERT_EQ(engine.scenes().LoadSceneNow(0), "");

    AudioManager& manager = AudioManager::Instance(engine);
    manager.FadeIn("Theme", 1.0f);
    Frames(10);
    // Loading by name is a request carried out as the next frame runs, unlike the immediate load
    // above.
    engine.scenes().LoadScene("Two");
    Frames(1);
    ASSERT_EQ(engine.scenes().activeSceneName(), "Two");
    EXPECT_EQ(engine.Find("One"), nullptr);
    Frames(1);  // the copy that came with the scene removes itself at the end of its frame
    // The manager that was there first must be the one that stays. If the copy won, references
    // held by the game and the running fade would be lost.
    EXPECT_EQ(engine.FindObjectsOfType<AudioManager>(), (std::vector<AudioManager*>{&manager}));
    EXPECT_EQ(&AudioManager::Instance(engine), &manager);
    const Sound* theme = manager.GetSound("Theme");
    EXPECT_TRUE(theme->IsPlaying());
    // About 12 of the fade's 60 frames have passed, so the volume is still well below the default
    // of 0.5.
    EXPECT_LT(theme->source->volume, 0.5f);  // still fading
    Frames(60);
    EXPECT_EQ(theme->source->volume, 0.5f);
    EXPECT_TRUE(engine.contentErrors().empty());
}

// --- scene data and the game's sounds ------------------------------------------------

TEST_F(AudioManagerTest, SoundSettingsReadModesByName) {
    // The text mixes the accepted forms: a clip may be null, a bare name or an object with a
    // length, and a mode may be a name or its number.
    nlohmann::json doc;
    ASSERT_EQ(SceneFile::Parse(R"({"objects": [{"name": "AudioManager", "components": [{"type": "AudioManager",
        "fields": {"sounds": [
          {"name": "Step", "clip": null, "clipArray": ["a", {"name": "b", "length": 0.2}], "volume": 0.5,
           "randomizeVolume": 0.1, "pitch": 1.1, "randomizePitch": 0.2, "loop": false, "mute": true, "solo": false,
           "onPlay": "PlayOneShot", "nextOneWillBe": "Random", "outputAudioMixerGroup": "Effects"},
          {"name": "Hit", "onPlay": 3}]}}]}]})",
                               "sounds.json", doc)
                  .Text(),
              "");
    // The object is built straight from parsed data without a manager lookup, so the fields are
    // read as the file gave them.
    std::vector<GameObject*> roots;
    ASSERT_EQ(SceneFile::Build(engine, doc, "sounds.json", nullptr, roots), "");
    const auto& sounds = roots.at(0)->GetComponent<AudioManager>()->sounds;
    ASSERT_EQ(sounds.size(), 2u);
    const Sound& step = sounds[0];
    EXPECT_TRUE(step.clip.empty());
    // A bare name gives a clip of length 0, since the file states no length for it.
    EXPECT_EQ(step.clipArray, (std::vector<AudioClip>{{"a", 0.0f}, {"b", 0.2f}}));
    EXPECT_EQ(step.volume, 0.5f);
    EXPECT_EQ(step.randomizeVolume, 0.1f);
    EXPECT_EQ(step.pitch, 1.1f);
    EXPECT_EQ(step.randomizePitch, 0.2f);
    EXPECT_TRUE(step.mute);
    EXPECT_EQ(step.onPlay, PlayMode::PlayOneShot);
    EXPECT_EQ(step.nextOneWillBe, NextOneWillBe::Random);
    EXPECT_EQ(step.outputAudioMixerGroup, "Effects");
    // The data does not mention this field, so it keeps its starting value of -1.
    EXPECT_EQ(step.previouslyPlayedIndex, -1);
    // The number 3 in the data stands for the mode CutNew, so reordering the modes would change
    // the meaning of files that use numbers.
    EXPECT_EQ(sounds[1].onPlay, PlayMode::CutNew);
    EXPECT_EQ(sounds[1].nextOneWillBe, NextOneWillBe::RandomButNotSameAsPrevious);  // the default

    // Writing turns modes back into names. The source and the last index belong to a running game
    // and are left out, so saved data holds settings only.
    const nlohmann::json written = FieldCodec<Sound>::Write(step);
    EXPECT_EQ(written["onPlay"], "PlayOneShot");
    EXPECT_EQ(written["nextOneWillBe"], "Random");
    EXPECT_FALSE(written.contains("source"));
    EXPECT_FALSE(written.contains("previouslyPlayedIndex"));
}

// Bad data has to fail with a message that names the field. The number 4 is one past CutNew, the
// last mode, and the last index is refused as an unknown field because it is not a setting.
TEST_F(AudioManagerTest, BadModeValuesAreNamedInTheError) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"name": "x", "onPlay": "Loud"})", "onPlay: unknown value 'Loud' (expected one of Play, PlayOneShot"},
        {R"({"name": "x", "onPlay": 4})", "onPlay: value 4 is out of range"},
        {R"({"name": "x", "nextOneWillBe": true})", "nextOneWillBe: expected a name or an integer"},
        {R"({"name": "x", "previouslyPlayedIndex": 2})", "no field 'previouslyPlayedIndex'"},
    };
    for (const auto& [sound, message] : cases) {
        Sound parsed;
        FieldContext ctx;
        const std::string err = FieldCodec<Sound>::Read(nlohmann::json::parse(sound), parsed, ctx);
        // Only part of the text is compared, so an error may carry more around it, such as the
        // rest of the list of mode names.
        EXPECT_NE(err.find(message), std::string::npos) << err;
    }
}

TEST_F(AudioManagerTest, TraceListsPlaysAndUnknownNames) {
    HeadlessRun run(engine, HeadlessOptions{});
    AudioManager* manager = Make({MakeSound("Box Push", PlayMode::CutOld, 0.3f)});
    // Two frames go by before the play, so the trace must give frame 2; a counter that had not
    // moved would give 0.
    run.RunFrames(2);
    manager->Play("Box Push");
    // An unknown name adds nothing to the list of sounds, and asking twice still lists it once.
    manager->Play("Sfx Typo");
    manager->Play("Sfx Typo");
    const nlohmann::json trace = run.Trace();
    ASSERT_EQ(trace["sounds"].size(), 1u);
    const nlohmann::json& played = trace["sounds"][0];
    EXPECT_EQ(played["frame"], 2);
    EXPECT_EQ(played["name"], "Box Push");
    EXPECT_EQ(played["clip"], "Box Push-clip");
    // The trace tells how the clip was started, not which play mode the sound has, so CutOld
    // appears as "play".
    EXPECT_EQ(played["mode"], "play");
    // Neither pitch nor volume has a random part here, so both come out at exactly the default of
    // 1.
    EXPECT_EQ(played["pitch"], 1.0);
    EXPECT_EQ(played["volume"], 1.0);
    EXPECT_EQ(trace["unknownSounds"], nlohmann::json::array({"Sfx Typo"}));
}

// Every name the game plays; the template must have each of them.
const std::set<std::string> GAME_SOUNDS = {
    "Theme Levels",
    "Theme Levels Details",
    "Sfx Level Established",
    "Sfx Level Pass",
    "Sfx Final Level Pass",
    "Theme Outro",
    "Sfx Quit to Menu",
    "Camera Rotate",
    "Twist Platform",
    "Rotate Platform",
    "Sfx Tovo Hit Ground",
    "Sfx Tovo Fall To Death",
    "Sfx Gravity Flip",
    "Sfx Refused",
    "Sfx Footstep",
    "Box Push",
    "Box Stairs",
    "Box Hit Ground",
    "Theme Level Select",
    "Sfx Level Toggle",
    "Sfx Level Choose",
    "Sfx Level Choose Transition",
    "Sfx Level Choose Sweetner",
    "Sfx New Level Path",
    "Sfx Level Unlock",
    "Theme Intro",
};

TEST_F(AudioManagerTest, GameTemplateHasEveryGameSoundOnce) {
    // No content folder is set in this test, so the manager comes from the template the game
    // itself uses.
    AudioManager& manager = AudioManager::Instance(engine);  // the game's own content
    ASSERT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front();
    // Duplicates survive in a multiset. Comparing the names as a set finds missing and surplus
    // ones, and comparing the sizes finds a name entered twice, which the set alone would hide.
    std::multiset<std::string> names;
    for (const Sound& sound : manager.sounds) names.insert(sound.name);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), GAME_SOUNDS);
    EXPECT_EQ(names.size(), GAME_SOUNDS.size());  // none twice

    const AudioClipLibrary& clips = engine.audio().clips();
    for (const Sound& sound : manager.sounds) {
        SCOPED_TRACE(sound.name);
        EXPECT_TRUE(!sound.clip.empty() || !sound.clipArray.empty());
        // A sound may have variants, a single clip or both, and each of them has to meet the
        // length limits.
        std::vector<AudioClip> all = sound.clipArray;
        if (!sound.clip.empty()) all.push_back(sound.clip);
        // The name decides which limits apply: those starting with "Theme" count as music. A new
        // piece of music named otherwise would be held to the short lengths of effects.
        const bool music = sound.name.rfind("Theme", 0) == 0;
        for (const AudioClip& clip : all) {
            // The length comes from the clip library, because the template may give a clip by name
            // alone.
            const float length = clips.Resolve(clip).length;
            if (music) {
                // Looping music lasts at least 60 seconds and music played once at least 10, with
                // 120 as the limit for both.
                EXPECT_GE(length, sound.loop ? 60.0f : 10.0f);
                EXPECT_LE(length, 120.0f);
            } else {
                EXPECT_GE(length, 0.1f);
                EXPECT_LE(length, 2.0f);
                // A looping effect would go on sounding until something stopped it.
                EXPECT_FALSE(sound.loop);
            }
        }
        // A volume of 0 would pass as a valid setting but could not be heard, so the lower limit
        // is strict.
        EXPECT_GT(sound.volume, 0.0f);
        EXPECT_LE(sound.volume, 1.0f);
        EXPECT_FALSE(sound.solo);
        EXPECT_FALSE(sound.mute);
    }
    // The map waits for the outro to end.
    EXPECT_FALSE(manager.GetSound("Theme Outro")->loop);
    EXPECT_TRUE(manager.GetSound("Theme Levels")->loop);
    const Sound* footstep = manager.GetSound("Sfx Footstep");
    EXPECT_EQ(footstep->clipArray.size(), 3u);
    // With three variants and no immediate repeat, two steps in a row do not sound the same.
    EXPECT_EQ(footstep->nextOneWillBe, NextOneWillBe::RandomButNotSameAsPrevious);

    // Plays each name once in a fresh engine, so one record per name shows that they all reached a
    // source.
    for (const std::string& name : GAME_SOUNDS) manager.Play(name);
    EXPECT_EQ(PlayCount(), GAME_SOUNDS.size());
    EXPECT_TRUE(engine.audio().unknownSounds().empty());
}

TEST_F(AudioManagerTest, OutroEndsOnItsOwnAfterItsLength) {
    AudioManager& manager = AudioManager::Instance(engine);
    // The fade changes the volume alone and does not put off the end of the clip.
    manager.FadeIn("Theme Outro", 3.0f);
    const Sound* outro = manager.GetSound("Theme Outro");
    // Pitch also sets the speed: at a pitch of 2 a clip is over in half its length.
    const float seconds = engine.audio().clips().Resolve(outro->clip).length / outro->pitch;
    const int frames = static_cast<int>(seconds / STEP);
    // Stops two frames short of the end, then goes two beyond it. A clip of 10 seconds at pitch 1
    // would be some 600 frames, so it must still play at 598 and be over at 602. The gap on either
    // side absorbs rounding in the frame count.
    Frames(frames - 2);
    EXPECT_TRUE(outro->IsPlaying());
    Frames(4);
    EXPECT_FALSE(outro->IsPlaying());
}

}  // namespace
