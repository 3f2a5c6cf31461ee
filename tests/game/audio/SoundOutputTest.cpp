// What the game sounds like, listened to on the mixer's output frame by
// frame as the headless runner captures it, and on every clip the game makes:
// timing of effects, mute, fades, level and edges of every clip, seamless
// loops, distinct footsteps, and effects that fit what they are for.

#include "game/GameComponents.h"
#include "game/anim/Easing.h"
#include "game/audio/AudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMeasure.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace Platform;
using Plenara::AudioManager;

namespace {

// Drives a headless engine one frame at a time, mixes the matching stretch of audio after each
// frame, and measures what came out. One fixture keeps an engine, its audio manager and the
// growing recording, so a test plays something, runs frames, then measures a window of the
// recording by its position. A separate start-up test builds its own engines, because the mute
// preference has to be set before the level loads. The remaining tests skip the mixer and examine
// fully rendered clips, which are made once and shared.
constexpr float STEP = 1.0f / 60.0f;
// Counts stereo frames, not floats: a buffer for one engine frame holds twice this many values.
constexpr int FRAME_SAMPLES = Mixer::SAMPLE_RATE / 60;

struct SoundOutputTest : ::testing::Test {
    Engine engine;
    AudioManager* manager = nullptr;
    Mixer* mixer = nullptr;
    // Grows for the whole test and is never cleared, so index 2 * n is the left sample of stereo
    // frame n since the start.
    std::vector<float> heard;  // stereo, every frame's samples in order

    void SetUp() override {
        Plenara::RegisterGameComponents(engine);
        // The message is only built when the check fails, so front() is not reached on an empty
        // list.
        ASSERT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front();
        mixer = &engine.audio().OpenMixer();
        manager = &AudioManager::Instance(engine);
    }
    // One engine frame and its samples, as plenara-sim --audio-out does.
    void Frame() {
        // The engine runs before the mixing, so whatever this frame starts or changes can already
        // be heard in the samples appended for it.
        engine.Frame(STEP);
        const std::size_t at = heard.size();
        heard.resize(at + 2 * FRAME_SAMPLES);
        // data() is read after the resize because growing the vector may move its storage.
        mixer->Mix(heard.data() + at, FRAME_SAMPLES);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // RMS of frames [from, from + count) of what was heard.
    float HeardRms(std::size_t from, std::size_t count) const { return Rms(heard.data() + 2 * from, 2 * count); }
};

TEST_F(SoundOutputTest, FootstepIsHeardWithinOneBlockOfItsFrame) {
    Frames(10);
    // Halving turns a count of floats into a count of stereo frames, the unit HeardRms takes; Peak
    // below takes floats, hence the doubling there.
    const std::size_t frameStart = heard.size() / 2;
    manager->Play("Sfx Footstep");
    Frame();
    EXPECT_EQ(Peak(heard.data(), 2 * frameStart), 0.0f);  // nothing before it
    EXPECT_GT(HeardRms(frameStart, Mixer::BLOCK), 1e-4f);
    EXPECT_GT(HeardRms(frameStart, FRAME_SAMPLES), 0.003f);
}

TEST_F(SoundOutputTest, ThirtyTwoOverlappingEffectsOverMusicStayUnderFullScale) {
    manager->Play("Theme Level Select");
    Frames(30);
    // All 64 Play calls are made before the next engine frame, so the effects start together and
    // pile up on the music.
    for (int i = 0; i < 32; ++i) {
        manager->Play("Sfx Tovo Hit Ground");
        manager->Play("Box Hit Ground");
    }
    Frames(30);
    EXPECT_LE(Peak(heard.data(), heard.size()), Mixer::LIMIT);
    // The window is the first frame mixed after the effects were started, since 30 frames of music
    // alone precede it.
    EXPECT_GT(HeardRms(30 * FRAME_SAMPLES, FRAME_SAMPLES), 0.1f);  // loud, held down, not silenced
}

TEST_F(SoundOutputTest, MuteIsDigitalSilenceAndUnMuteBringsItBack) {
    manager->Play("Theme Level Select");
    Frames(60);
    // Proves the theme is audible first; otherwise the silence checked below would show nothing
    // about muting.
    EXPECT_GT(HeardRms(heard.size() / 2 - FRAME_SAMPLES, FRAME_SAMPLES), 0.01f);
    manager->Mute();
    Frames(30);
    // The first block ramps down; from there on every sample is zero.
    const std::size_t muteStart = heard.size() / 2 - 30 * FRAME_SAMPLES;
    // The assertion stops at the first non-zero sample instead of reporting thousands of them.
    for (std::size_t i = 2 * (muteStart + Mixer::BLOCK); i < heard.size(); ++i) ASSERT_EQ(heard[i], 0.0f) << i;
    manager->UnMute();
    Frames(10);
    EXPECT_GT(HeardRms(heard.size() / 2 - FRAME_SAMPLES, FRAME_SAMPLES), 0.01f);
    manager->Mute();  // the preference stays out of other tests' way
    manager->UnMute();
}

TEST(SoundOutputStart, AMutedLevelStartIsSilentFromItsFirstSampleAndAnUnmutedOneSounds) {
    // Each pass builds a new engine, so the muted start and the sounding one share no manager,
    // mixer or level.
    for (const bool muted : {true, false}) {
        SCOPED_TRACE(muted ? "muted" : "sound on");
        Engine engine;
        Plenara::RegisterGameComponents(engine);
        // Must come before the level loads: the point is that a stored preference already holds
        // for the very first sample, with no ramp allowed as there is when muting during play.
        if (muted) engine.preferences().SetInt(AudioManager::AUDIO_MUTED, 1);
        // Opened before the level loads, as plenara-sim --audio-out opens it.
        Mixer& mixer = engine.audio().OpenMixer();
        // The load returns an error text, and an empty one means success.
        ASSERT_EQ(engine.scenes().LoadSceneFileNow(TestSupport::FixtureLevel("walk.level")), "");
        std::vector<float> heard(2 * FRAME_SAMPLES);
        engine.Frame(STEP);
        mixer.Mix(heard.data(), FRAME_SAMPLES);
        if (muted) {
            for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0.0f) << "sample " << i / 2;
        } else {
            // Measures only the first mixer block, so sound that began later in the frame would
            // not be enough.
            EXPECT_GT(Rms(heard.data(), 2 * Mixer::BLOCK), 1e-3f);
        }
    }
}

TEST_F(SoundOutputTest, ThreeSecondFadeInFollowsItsCurve) {
    manager->FadeIn("Theme Levels", 3.0f);
    // 200 frames are about 3.33 seconds, enough to cover the whole fade and the last window, which
    // ends at 2.35 seconds.
    Frames(200);
    const Plenara::Sound* theme = manager->GetSound("Theme Levels");
    const ClipData& clip = mixer->clip(static_cast<std::size_t>(engine.audio().clips().IdOf(theme->clip.name)));
    // The clip has its own sample rate, so its window is computed with this rate, while the
    // recording's window uses the mixer's.
    const int rate = clip.info().sampleRate;
    for (float t : {0.75f, 1.5f, 2.25f}) {
        SCOPED_TRACE(t);
        const float window = 0.2f;
        // The unfaded theme over the same stretch, straight from its clip.
        double sum = 0.0;
        // For t = 0.75 the window runs from 0.65 to 0.85 seconds. The doubling comes after the
        // cast to whole frames, so the index always lands on a left sample; this relies on the
        // theme being stereo.
        const auto from = static_cast<std::size_t>((t - window / 2) * static_cast<float>(rate)) * 2;
        const auto count = static_cast<std::size_t>(window * static_cast<float>(rate)) * 2;
        for (std::size_t i = from; i < from + count; ++i) {
            const double s = clip.samples()[i] / 32768.0;
            sum += s * s;
        }
        const auto clipRms = static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
        // The curve is read once, at the window's middle: t = 0.75 of a 3 second fade gives an
        // input of 0.25. The gain keeps moving across the 0.2 second window, which the 12 percent
        // tolerance below leaves room for.
        const float expected = clipRms * theme->volume * Plenara::Easing::Cubic::InOut(t / 3.0f);
        const float measured = HeardRms(static_cast<std::size_t>((t - window / 2) * Mixer::SAMPLE_RATE),
                                        static_cast<std::size_t>(window * Mixer::SAMPLE_RATE));
        EXPECT_NEAR(measured, expected, expected * 0.12f);
    }
}

TEST_F(SoundOutputTest, EveryClipOfTheTemplateIsMadeByTheGame) {
    // A set, because a clip used by several sounds must count once for the size comparison at the
    // end to hold.
    std::set<std::string> named;
    for (const Plenara::Sound& sound : manager->sounds) {
        if (!sound.clip.empty()) named.insert(sound.clip.name);
        for (const AudioClip& variant : sound.clipArray) named.insert(variant.name);
    }
    for (const std::string& name : named) EXPECT_GE(engine.audio().clips().IdOf(name), 0) << name;
    EXPECT_EQ(named.size(), engine.audio().clips().clips().size());  // and nothing made goes unused
}

// Every clip of the game, rendered once for the tests below.
struct GameClipsTest : ::testing::Test {
    struct Rendered {
        ClipInfo info;
        std::vector<float> samples;
        std::size_t frames() const { return samples.size() / static_cast<std::size_t>(info.channels); }
    };
    // The clips are rendered on the first call and kept for the rest of the run. Callers get the
    // shared map itself, so a test that changed it would change what later tests see.
    static std::map<std::string, Rendered>& Clips() {
        static std::map<std::string, Rendered> clips = [] {
            Engine engine;
            Plenara::RegisterGameComponents(engine);
            std::map<std::string, Rendered> out;
            for (const ClipInfo& info : engine.audio().clips().clips()) {
                ClipData data(info);
                // Renders the clip to its full length before any sample is read.
                data.RenderTo(data.frames());
                // Info and samples are copied out because the engine and the clip data are gone
                // once the lambda returns.
                Rendered r{info, {}};
                for (std::int64_t i = 0; i < data.frames() * data.channels(); ++i) {
                    // Scales 16-bit samples to floats: -32768 becomes -1.0 and 32767 lands just
                    // under 1.0.
                    r.samples.push_back(static_cast<float>(data.samples()[i]) / 32768.0f);
                }
                out[info.name] = std::move(r);
            }
            return out;
        }();
        return clips;
    }
};

TEST_F(GameClipsTest, NoClipStartsOrEndsWithAJumpAndLoopsJoinSeamlessly) {
    for (const auto& [name, clip] : Clips()) {
        SCOPED_TRACE(name);
        const std::vector<float>& s = clip.samples;
        const auto ch = static_cast<std::size_t>(clip.info.channels);
        if (!clip.info.seamlessLoop) {
            // Checks the first and last sample of each channel. With two channels and 10 values,
            // the last frame is at indices 8 and 9.
            for (std::size_t c = 0; c < ch; ++c) {
                EXPECT_LT(std::fabs(s[c]), 0.002f);
                EXPECT_LT(std::fabs(s[s.size() - ch + c]), 0.002f);
            }
            continue;
        }
        // The step from the last frame into the first is an ordinary step.
        std::vector<float> steps;
        // Looks back by the channel count, so a sample is compared with its predecessor in the
        // same channel and never with the other channel.
        for (std::size_t i = ch; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - ch]));
        // Puts the 99th percentile step in place without a full sort: of 1000 steps, the one at
        // index 990. Taking the largest step instead would let a single sharp attack excuse an
        // audible click at the loop point.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const float usual = steps[steps.size() * 99 / 100];
        for (std::size_t c = 0; c < ch; ++c) EXPECT_LE(std::fabs(s[c] - s[s.size() - ch + c]), usual);
    }
}

TEST_F(GameClipsTest, FootstepVariantsDiffer) {
    const std::vector<std::string> names = {"footstep-1", "footstep-2", "footstep-3"};
    for (std::size_t a = 0; a < names.size(); ++a) {
        for (std::size_t b = a + 1; b < names.size(); ++b) {
            SCOPED_TRACE(names[a] + " / " + names[b]);
            const std::vector<float>& x = Clips().at(names[a]).samples;
            const std::vector<float>& y = Clips().at(names[b]).samples;
            std::vector<float> difference;
            // Runs to the longer clip's end and treats the shorter one as silent past its own, so
            // a difference in length counts too.
            for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
                difference.push_back((i < x.size() ? x[i] : 0.0f) - (i < y.size() ? y[i] : 0.0f));
            }
            // Identical clips give 0, and a mere volume change is not enough either: a copy at 0.6
            // of the level leaves a difference of 0.4 times the RMS, below the required half.
            EXPECT_GT(Rms(difference.data(), difference.size()), 0.5f * Rms(x.data(), x.size()));
        }
    }
}

TEST_F(GameClipsTest, EachEffectFitsItsKind) {
    struct Fit {
        float minSeconds;
        float maxSeconds;
        float minCentroid;
        float maxCentroid;
        float minToneShare;  // tonal kinds have clear pitches
    };
    // Keyed by clip kind; each row gives shortest and longest duration in seconds, lowest and
    // highest centroid in hertz, then the least tone share, where 0 asks for nothing. A new kind
    // of effect needs a row here, or the test stops at it.
    const std::map<std::string, Fit> fits = {
        {"footstep", {0.08f, 0.2f, 300.0f, 1500.0f, 0.0f}}, {"impact", {0.1f, 0.4f, 100.0f, 1500.0f, 0.0f}},
        {"world", {0.2f, 0.8f, 200.0f, 3000.0f, 0.0f}},     {"ui", {0.08f, 0.8f, 400.0f, 3000.0f, 0.9f}},
        {"chime", {0.5f, 1.6f, 700.0f, 4000.0f, 0.95f}},    {"transition", {0.5f, 2.0f, 300.0f, 3000.0f, 0.0f}},
        {"fanfare", {1.0f, 2.0f, 900.0f, 4000.0f, 0.9f}},   {"nudge", {0.1f, 0.4f, 200.0f, 1500.0f, 0.9f}},
    };
    std::map<std::string, float> loudest;
    for (const auto& [name, clip] : Clips()) {
        if (clip.info.kind == "theme") continue;
        SCOPED_TRACE(name + " (" + clip.info.kind + ")");
        ASSERT_TRUE(fits.count(clip.info.kind));
        const Fit& fit = fits.at(clip.info.kind);
        const float rate = static_cast<float>(clip.info.sampleRate);
        const float seconds = static_cast<float>(clip.frames()) / rate;
        EXPECT_GE(seconds, fit.minSeconds);
        EXPECT_LE(seconds, fit.maxSeconds);
        // The 1 is the channel count: this and the measures below read effects as mono.
        const float centroid = SpectralCentroid(clip.samples.data(), clip.frames(), 1, rate);
        EXPECT_GE(centroid, fit.minCentroid);
        EXPECT_LE(centroid, fit.maxCentroid);
        EXPECT_GE(ToneShare(clip.samples.data(), clip.frames(), 1), fit.minToneShare);
        EXPECT_LE(Peak(clip.samples.data(), clip.samples.size()), 0.9f);
        const float loudness = MomentaryLoudness(clip.samples.data(), clip.frames(), 1, rate);
        // Inserts the floor value only for a kind not yet seen and otherwise returns the existing
        // entry, so the maximum builds up over all clips of that kind.
        float& kindLoudest = loudest.emplace(clip.info.kind, SILENCE_DB).first->second;
        kindLoudest = std::max(kindLoudest, loudness);
    }
    // Footsteps sit well under everything; the level pass is the brightest.
    ASSERT_EQ(loudest.size(), fits.size());
    for (const auto& [kind, loudness] : loudest) {
        if (kind != "footstep") {
            // Compares the loudest clip of each kind, so even the loudest footstep must stay more
            // than 3 dB below the loudest clip of any other kind.
            EXPECT_GT(loudness, loudest.at("footstep") + 3.0f) << kind;
        }
        if (kind != "fanfare") {
            EXPECT_LT(loudness, loudest.at("fanfare")) << kind;
        }
    }
}

}  // namespace
