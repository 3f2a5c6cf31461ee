// Audio sources: how long they play, pause and one-shot rules, the play log,
// and how clips and sound settings are read from scene data.

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Platform;

namespace {

// Playback is checked in simulated time: each engine frame advances the sources by a fixed
// sixtieth of a second, so durations become frame counts that don't depend on the machine. The
// fixture holds one engine per test. A test makes sources in it, sends them requests, steps
// frames, then reads the source's state or the engine's play log. The volume, log limit, clip
// library and codec tests need no engine. The scene tests build objects from JSON text into the
// fixture's engine, which must know the Songbook component before a scene names it.
constexpr float STEP = 1.0f / 60.0f;

struct AudioSourceTest : ::testing::Test {
    Engine engine;

    // The engine holds the new object, so tests use the returned pointer without deleting it. The
    // label is left unset, which decides the name that the play log shows.
    AudioSource* MakeSource(const std::string& clipName = "tone", float length = 1.0f) {
        auto* source = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
        source->clip = AudioClip{clipName, length};
        return source;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(STEP);
    }
    // Frames run until the source falls silent, at most `limit`.
    int FramesUntilSilent(const AudioSource& source, int limit) {
        // The check comes after the frame, so the count includes the frame in which the sound
        // ended, and a source that was silent from the start gives 1. A result of limit + 1 means
        // it was still playing after the last frame allowed.
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Frame(STEP);
            if (!source.isPlaying()) return frame;
        }
        return limit + 1;
    }
};

TEST_F(AudioSourceTest, MainClipPlaysForItsLengthOverPitch) {
    struct Case {
        float length;
        float pitch;
        float seconds;
    };
    // Time on the clock is length divided by pitch: 0.5 s at pitch 2 lasts 0.25 s, or 15 frames,
    // and 1.2 s at pitch 1.5 lasts 0.8 s, or 48 frames. A clip with length 0 has no length of its
    // own and plays for the library's default.
    const Case cases[] = {{0.5f, 1.0f, 0.5f},
                          {0.5f, 2.0f, 0.25f},
                          {0.5f, 0.5f, 1.0f},
                          {1.2f, 1.5f, 0.8f},
                          {0.0f, 1.0f, AudioClipLibrary::DEFAULT_LENGTH}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch);
        AudioSource* source = MakeSource("tone", c.length);
        source->pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        const float expectedFrames = c.seconds / STEP;
        // One frame of slack, because adding up STEP in floating point can put the end just before
        // or just after a frame boundary.
        EXPECT_NEAR(static_cast<float>(FramesUntilSilent(*source, 200)), expectedFrames, 1.0f);
    }
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndZeroPitchHoldsThePlayhead) {
    AudioSource* looping = MakeSource("loop", 0.5f);
    looping->loop = true;
    looping->Play();
    AudioSource* frozen = MakeSource("frozen", 0.5f);
    // At pitch 0 length over pitch has no finite value, so the clip can't reach its end: the
    // source counts as playing while its playhead stays at 0.
    frozen->pitch = 0.0f;
    frozen->Play();
    Frames(100);  // over three lengths
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_LT(looping->time(), 0.5f);
    // 100 frames are about 1.667 s. Three whole lengths of 0.5 s come off, leaving about 0.167 s.
    // The overshoot must be carried into the next round, since a reset to 0 at each wrap would
    // drift away from this value.
    EXPECT_NEAR(looping->time(), std::fmod(100.0f * STEP, 0.5f), 1e-3f);
    EXPECT_TRUE(frozen->isPlaying());
    EXPECT_EQ(frozen->time(), 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsUnPauseResumesAndPlayRestarts) {
    AudioSource* source = MakeSource("tone", 1.0f);
    source->Play();
    // 15 frames are 0.25 s, which puts the playhead clearly past the start, so that holding it and
    // restarting it give different times.
    Frames(15);
    const float before = source->time();
    EXPECT_GT(before, 0.2f);
    source->Pause();
    EXPECT_TRUE(source->isPaused());
    EXPECT_FALSE(source->isPlaying());
    Frames(30);
    // Compared exactly: a paused playhead must not move at all, though the 30 frames would have
    // added half a second.
    EXPECT_EQ(source->time(), before);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Frames(6);
    EXPECT_NEAR(source->time(), before + 6 * STEP, 1e-4f);

    // UnPause on a source that plays changes nothing.
    const float playing = source->time();
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), playing);

    // Play on a paused source starts over.
    source->Pause();
    source->Play();
    EXPECT_FALSE(source->isPaused());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTouchingClipOrVolume) {
    AudioSource* source = MakeSource("main", 1.0f);
    source->volume = 0.4f;
    // The second argument scales this one-shot alone. The source's own volume must still read 0.4
    // afterwards.
    source->PlayOneShot(AudioClip{"click", 0.3f}, 0.5f);
    Frames(6);
    source->PlayOneShot(AudioClip{"click", 0.3f});
    EXPECT_EQ(source->oneShotCount(), 2u);
    EXPECT_EQ(source->clip, (AudioClip{"main", 1.0f}));
    EXPECT_EQ(source->volume, 0.4f);
    EXPECT_TRUE(source->playingClip().empty());  // the main voice never started
    // A source counts as playing while a one-shot sounds, even with no main clip started.
    EXPECT_TRUE(source->isPlaying());
    // The first ends after 0.3 s (18 frames), the second 6 frames later; the
    // source plays until then.
    Frames(13);
    // This is frame 19: 6 frames before the second click and 13 after. The first click was due to
    // end at frame 18, so there is one frame to spare for rounding.
    EXPECT_EQ(source->oneShotCount(), 1u);
    EXPECT_TRUE(source->isPlaying());
    const int silentAfter = FramesUntilSilent(*source, 100);
    // The second click began 13 frames ago and lasts 18, so about 5 frames remain.
    EXPECT_NEAR(static_cast<float>(silentAfter), 0.3f / STEP - 13.0f, 1.0f);
    EXPECT_EQ(source->oneShotCount(), 0u);
}

TEST_F(AudioSourceTest, StopEndsMainClipAndOneShotsAndPauseHoldsThemAll) {
    AudioSource* source = MakeSource("main", 1.0f);
    source->Play();
    source->PlayOneShot(AudioClip{"click", 0.3f});
    source->Pause();
    Frames(40);  // longer than the one-shot: held by the pause
    EXPECT_EQ(source->oneShotCount(), 1u);
    // Stop is called while paused, so it has to clear the pause as well as the voices and rewind
    // the playhead. Otherwise the source would still report itself as paused with nothing to
    // resume.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
    EXPECT_EQ(source->oneShotCount(), 0u);
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsBeyondTheVoiceLimitDropTheOldest) {
    AudioSource* source = MakeSource();
    // No frame runs here and each click lasts 5 s, so none can end by itself. Only the limit can
    // keep the count down.
    for (std::size_t i = 0; i < AudioSource::MAX_ONE_SHOTS + 8; ++i) source->PlayOneShot(AudioClip{"click", 5.0f});
    EXPECT_EQ(source->oneShotCount(), AudioSource::MAX_ONE_SHOTS);
}

TEST_F(AudioSourceTest, EveryRequestIsLoggedWithFrameNameVolumePitchAndMode) {
    AudioSource* labelled = MakeSource("theme-a", 10.0f);
    labelled->label = "Theme";
    labelled->volume = 0.5f;
    labelled->pitch = 1.25f;
    // With no label, the log names the record after the clip that was played. For the one-shot
    // below that is click-2, not the source's own click.
    AudioSource* bare = MakeSource("click", 0.2f);
    labelled->Play();
    Frames(2);
    bare->PlayOneShot(AudioClip{"click-2", 0.2f}, 0.5f);
    labelled->Pause();
    labelled->UnPause();
    Frames(1);
    labelled->Stop();

    struct Expected {
        std::int64_t frame;
        std::string name;
        std::string clip;
        float volume;
        float pitch;
        PlayKind kind;
    };
    // The log is in order of request across both sources. Frame numbers count the frames already
    // run: 0 before the first, 2 after two, and 3 for the Stop after one more.
    const Expected expected[] = {
        {0, "Theme", "theme-a", 0.5f, 1.25f, PlayKind::Play},  {2, "click-2", "click-2", 0.5f, 1.0f, PlayKind::OneShot},
        {2, "Theme", "theme-a", 0.5f, 1.25f, PlayKind::Pause}, {2, "Theme", "theme-a", 0.5f, 1.25f, PlayKind::UnPause},
        {3, "Theme", "theme-a", 0.5f, 1.25f, PlayKind::Stop},
    };
    const auto& log = engine.audio().playLog();
    // Must hold before the loop, which indexes expected by the log's size.
    ASSERT_EQ(log.size(), std::size(expected));
    for (std::size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].frame, expected[i].frame);
        EXPECT_EQ(log[i].name, expected[i].name);
        EXPECT_EQ(log[i].clip, expected[i].clip);
        EXPECT_FLOAT_EQ(log[i].volume, expected[i].volume);
        EXPECT_FLOAT_EQ(log[i].pitch, expected[i].pitch);
        EXPECT_EQ(log[i].kind, expected[i].kind);
    }
}

TEST_F(AudioSourceTest, SourceWithoutClipOrOffStaysSilent) {
    AudioSource* empty = MakeSource("", 0.0f);
    empty->Play();
    empty->PlayOneShot(AudioClip{});
    EXPECT_FALSE(empty->isPlaying());

    GameObject* off = engine.CreateObject("Off");
    // Turned off before the source is added, so the source has never been active when Play is
    // called.
    off->SetActive(false);
    auto* asleep = off->AddComponent<AudioSource>();
    asleep->clip = AudioClip{"tone", 1.0f};
    asleep->Play();
    EXPECT_FALSE(asleep->isPlaying());

    AudioSource* disabled = MakeSource();
    disabled->SetEnabled(false);
    disabled->Play();
    EXPECT_FALSE(disabled->isPlaying());
    // Requests that are ignored leave no record, so the log lists only what was really acted on.
    EXPECT_TRUE(engine.audio().playLog().empty());
}

TEST_F(AudioSourceTest, TurningTheObjectOffStopsTheSource) {
    AudioSource* source = MakeSource();
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->gameObject().SetActive(true);
    // Turning the object back on does not resume the sound. It needs a new Play.
    EXPECT_FALSE(source->isPlaying());
    // Two records: the Play, and a Stop logged by the deactivation. Turning the object on again
    // adds none.
    ASSERT_EQ(engine.audio().playLog().size(), 2u);
    EXPECT_EQ(engine.audio().playLog().back().kind, PlayKind::Stop);
}

TEST_F(AudioSourceTest, DestroyedSourceLeavesTheService) {
    AudioSource* source = MakeSource();
    AudioSource* other = MakeSource();
    source->Play();
    EXPECT_EQ(engine.audio().sources().size(), 2u);
    engine.Destroy(source->gameObject());
    Frames(1);
    // Has to stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(engine.audio().sources().size(), 1u);
    EXPECT_EQ(engine.audio().sources().front(), other);
    Frames(1);  // advancing must not touch the destroyed source
}

TEST(Audio, ListenerVolumeStaysBetweenZeroAndOne) {
    // NaN needs its own row: every ordered comparison with it is false, so a clamp built only on
    // comparisons can let it through. It must become silence.
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {1.0f, 1.0f}};
    Audio audio;
    for (const auto& [given, kept] : cases) {
        audio.SetListenerVolume(given);
        EXPECT_EQ(audio.listenerVolume(), kept) << given;
    }
}

TEST(Audio, PlayLogKeepsTheNewestRecordsAndCountsTheDropped) {
    // Room for three records: of frames 0 to 4, the first two are pushed out and 2, 3 and 4 stay.
    Audio audio(3);
    for (int i = 0; i < 5; ++i) {
        PlayRecord record;
        record.frame = i;
        audio.Record(record);
    }
    ASSERT_EQ(audio.playLog().size(), 3u);
    EXPECT_EQ(audio.playLog().front().frame, 2);
    EXPECT_EQ(audio.playLog().back().frame, 4);
    EXPECT_EQ(audio.droppedPlayRecords(), 2u);
}

TEST(AudioClipLibrary, GivesEveryClipALength) {
    const AudioClipLibrary library;
    EXPECT_EQ(library.Get("step", 0.3f), (AudioClip{"step", 0.3f}));
    EXPECT_EQ(library.Get("step"), (AudioClip{"step", AudioClipLibrary::DEFAULT_LENGTH}));
    // A negative or infinite length would give a clip no usable end, so Resolve replaces it with
    // the default just as it does for a missing one.
    EXPECT_EQ(library.Resolve(AudioClip{"odd", -2.0f}).length, AudioClipLibrary::DEFAULT_LENGTH);
    EXPECT_EQ(library.Resolve(AudioClip{"inf", std::numeric_limits<float>::infinity()}).length,
              AudioClipLibrary::DEFAULT_LENGTH);
    // An empty clip stays empty. Giving it a length must not turn it into something playable.
    EXPECT_TRUE(library.Resolve(AudioClip{}).empty());
}

// --- scene data -----------------------------------------------------------------

TEST(AudioFieldCodec, ReadsClipsByNameOrWithLength) {
    struct Case {
        std::string json;
        std::string name;  // the clip read, when it reads
        float length;
        std::string error;  // a part of the message, "" for success
    };
    // Length 0 in a clip means that none was given, so a bare name reads as 0, while writing 0 in
    // the data is an error. In the same way null means no clip, but an empty name is refused.
    const Case cases[] = {
        {R"("footstep-1")", "footstep-1", 0.0f, ""},
        {R"({"name": "footstep-1", "length": 0.3})", "footstep-1", 0.3f, ""},
        {R"({"name": "theme"})", "theme", 0.0f, ""},
        {"null", "", 0.0f, ""},
        {"5", "", 0.0f, "expected a clip name"},
        {R"("")", "", 0.0f, "clip name is empty"},
        {R"({"length": 1})", "", 0.0f, "missing \"name\""},
        {R"({"name": "x", "length": -1})", "", 0.0f, "above 0"},
        {R"({"name": "x", "length": 0})", "", 0.0f, "above 0"},
        {R"({"name": "x", "length": "long"})", "", 0.0f, "clip length: expected seconds"},
        {R"({"name": "x", "volume": 1})", "", 0.0f, "unknown key 'volume'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Starts with values that no row contains, so a failed read that cleared the clip would
        // show up as clearly as one that half filled it.
        AudioClip clip{"untouched", 9.0f};
        FieldContext ctx;
        const std::string err = FieldCodec<AudioClip>::Read(nlohmann::json::parse(c.json), clip, ctx);
        if (c.error.empty()) {
            EXPECT_EQ(err, "");
            EXPECT_EQ(clip, (AudioClip{c.name, c.length}));
            // Written back, it reads as the same clip.
            AudioClip again{"untouched", 9.0f};
            // The writer has to respect the reader's rules: a length of 0 must be left out and an
            // empty clip can't be written as an empty string, since Read refuses both.
            EXPECT_EQ(FieldCodec<AudioClip>::Read(FieldCodec<AudioClip>::Write(clip), again, ctx), "");
            EXPECT_EQ(again, clip);
        } else {
            EXPECT_NE(err.find(c.error), std::string::npos) << err;
            EXPECT_EQ(clip, (AudioClip{"untouched", 9.0f}));  // a bad value changes nothing
        }
    }
}

// A plain struct rather than a component, read by the names it describes. A key left out of the
// data keeps the member's initial value, and a key that isn't described is an error.
struct Note {
    std::string name;
    float volume = 1.0f;
    AudioClip clip;
    std::vector<AudioClip> variants;
    int untouched = 7;  // not described, never read

    static void DescribeFields(RecordFieldList<Note>& f) {
        f.Add("name", &Note::name);
        f.Add("volume", &Note::volume);
        f.Add("clip", &Note::clip);
        f.Add("variants", &Note::variants);
    }
};

struct Songbook : Component {
    std::vector<Note> notes;
    static void DescribeFields(FieldList<Songbook>& f) { f.Add("notes", &Songbook::notes); }
};

struct SceneAudioTest : AudioSourceTest {
    // Runs before each test on its fresh engine. Scene data names components by type, so the
    // registration has to come before any Build.
    void SetUp() override { engine.registry().Register<Songbook>("Songbook"); }

    // Returns the fault's text, or an empty string on success. A parse fault returns at once, so
    // the builder never gets a broken document. The list of roots is dropped here, and tests look
    // their objects up by name in the engine.
    std::string Build(const std::string& text) {
        nlohmann::json doc;
        if (const Fault fault = SceneFile::Parse(text, "audio.json", doc)) return fault.Text();
        std::vector<GameObject*> roots;
        return SceneFile::Build(engine, doc, "audio.json", nullptr, roots);
    }
};

TEST_F(SceneAudioTest, ListsOfStructsReadTheirFieldsAndKeepDefaults) {
    ASSERT_EQ(Build(R"({"objects": [{"name": "Book", "components": [{"type": "Songbook", "fields": {"notes": [
        {"name": "a", "volume": 0.5, "clip": "a-1"},
        {"name": "b", "variants": ["b-1", {"name": "b-2", "length": 0.2}]}
      ]}}]}]})"),
              "");
    const GameObject* object = engine.Find("Book");
    ASSERT_NE(object, nullptr);
    const Songbook* book = object->GetComponent<Songbook>();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->notes.size(), 2u);
    EXPECT_EQ(book->notes[0].name, "a");
    EXPECT_EQ(book->notes[0].volume, 0.5f);
    // The length stays 0 after reading: the default is not filled in by the codec, so the data's
    // silence about it is kept.
    EXPECT_EQ(book->notes[0].clip, (AudioClip{"a-1", 0.0f}));
    EXPECT_EQ(book->notes[1].volume, 1.0f);
    // One list may mix both forms, a bare name and an object with a length.
    EXPECT_EQ(book->notes[1].variants, (std::vector<AudioClip>{{"b-1", 0.0f}, {"b-2", 0.2f}}));
    EXPECT_EQ(book->notes[1].untouched, 7);

    // Writing the list and reading it into an empty one must give the same clips, including the
    // nested variants.
    const nlohmann::json written = FieldCodec<std::vector<Note>>::Write(book->notes);
    std::vector<Note> again;
    FieldContext ctx;
    ASSERT_EQ(FieldCodec<std::vector<Note>>::Read(written, again, ctx), "");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].variants, book->notes[1].variants);
    EXPECT_EQ(again[0].clip, book->notes[0].clip);
}

TEST_F(SceneAudioTest, FaultsInAStructNameTheElementAndField) {
    // Elements count from 0, and nested lists add a step to the path: "[0]: variants: [1]" is the
    // second variant of the first note. The misspelt key in the first row must be reported, not
    // skipped.
    const std::pair<std::string, std::string> cases[] = {
        {R"([{"name": "a"}, {"name": "b", "pich": 2}])", "/fields/notes: [1]: no field 'pich'"},
        {R"([{"name": "a", "volume": "loud"}])", "/fields/notes: [0]: volume: expected a number"},
        {R"([{"name": "a", "variants": ["ok", 3]}])", "[0]: variants: [1]: expected a clip name"},
        {R"(["a"])", "[0]: expected an object, got a string"},
    };
    for (const auto& [notes, message] : cases) {
        const std::string err =
            Build(R"({"objects": [{"name": "Book", "components": [{"type": "Songbook", "fields": {"notes": )" + notes +
                  "}}]}]}");
        // Only a part is matched, because the full message also says where in the scene the
        // component sits.
        EXPECT_NE(err.find(message), std::string::npos) << err;
    }
}

TEST_F(SceneAudioTest, AudioSourceIsBuiltFromSceneDataAndCanPlayOnAwake) {
    ASSERT_EQ(Build(R"({"objects": [
        {"name": "Radio", "components": [{"type": "AudioSource", "fields": {
            "clip": {"name": "news", "length": 2}, "volume": 0.3, "pitch": 1.5, "loop": true, "mute": true,
            "outputAudioMixerGroup": "Music", "playOnAwake": true}}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "fields": {"clip": "hum"}}]}]})"),
              "");
    const GameObject* radioObject = engine.Find("Radio");
    const GameObject* quietObject = engine.Find("Quiet");
    ASSERT_NE(radioObject, nullptr);
    ASSERT_NE(quietObject, nullptr);
    const auto* radio = radioObject->GetComponent<AudioSource>();
    const auto* quiet = quietObject->GetComponent<AudioSource>();
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(radio->clip, (AudioClip{"news", 2.0f}));
    EXPECT_EQ(radio->volume, 0.3f);
    EXPECT_EQ(radio->pitch, 1.5f);
    EXPECT_TRUE(radio->loop);
    EXPECT_TRUE(radio->mute);
    EXPECT_EQ(radio->outputAudioMixerGroup, "Music");
    // No frame has run since Build, so playOnAwake takes effect during the build itself.
    EXPECT_TRUE(radio->isPlaying());  // muted sources still play
    // The second object leaves playOnAwake out, and a source must not start unless its data asks
    // for it.
    EXPECT_FALSE(quiet->isPlaying());
}

}  // namespace
