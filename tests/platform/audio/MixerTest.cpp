// The mixer heard through its pull interface: overlaps and the limiter,
// pause and resume, mute, stop and volume ramps, pitch, loops, groups, and
// music that gives its memory back while idle.

#include "platform/audio/AudioMeasure.h"
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace Platform;

namespace {

// A clip whose frame i sounds value(i), mono at 48 kHz unless told.
class FunctionRenderer : public ClipRenderer {
public:
    explicit FunctionRenderer(std::function<float(std::int64_t)> value, int channels)
        : value_(std::move(value)), channels_(channels) {}
    void Render(float* out, std::int64_t count) override {
        for (std::int64_t i = 0; i < count; ++i, ++at_) {
            for (int c = 0; c < channels_; ++c) out[i * channels_ + c] = value_(at_);
        }
    }

private:
    std::function<float(std::int64_t)> value_;
    int channels_;
    std::int64_t at_ = 0;
};

ClipInfo Clip(const std::string& name, std::int64_t frames, std::function<float(std::int64_t)> value,
              int sampleRate = Mixer::SAMPLE_RATE, int channels = 1) {
    ClipInfo info;
    info.name = name;
    info.sampleRate = sampleRate;
    info.channels = channels;
    info.frames = frames;
    info.makeRenderer = [value, channels] { return std::make_unique<FunctionRenderer>(value, channels); };
    return info;
}

// Frame index / count: a slope whose value says where the playhead is.
ClipInfo Ramp(std::int64_t frames) {
    return Clip("ramp", frames,
                [frames](std::int64_t i) { return static_cast<float>(i) / static_cast<float>(frames); });
}

ClipInfo Constant(const std::string& name, std::int64_t frames, float value) {
    return Clip(name, frames, [value](std::int64_t) { return value; });
}

struct MixerTest : ::testing::Test {
    std::vector<float> Pull(Mixer& mixer, int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        mixer.Mix(out.data(), frames);
        return out;
    }
    static void Send(Mixer& mixer, MixerCommand::Type type, std::uint16_t source = 0, std::int32_t clip = 0,
                     float volume = 1.0f) {
        MixerCommand c;
        c.type = type;
        c.source = source;
        c.clip = clip;
        c.volume = volume;
        ASSERT_TRUE(mixer.Push(c));
    }
    static void State(Mixer& mixer, std::uint16_t source, float volume, float pitch = 1.0f, bool loop = false,
                      bool mute = false, std::uint8_t group = 0) {
        MixerCommand c;
        c.type = MixerCommand::Type::SourceState;
        c.source = source;
        c.volume = volume;
        c.pitch = pitch;
        c.loop = loop;
        c.mute = mute;
        c.group = group;
        ASSERT_TRUE(mixer.Push(c));
    }
    static float LargestStep(const std::vector<float>& s) {
        float largest = 0.0f;
        for (std::size_t i = 2; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 2]));
        return largest;
    }
};

TEST_F(MixerTest, ThirtyTwoLoudOneShotsNeverPassFullScale) {
    Mixer mixer({Constant("loud", 4800, 0.9f), Clip("tone", 4800, [](std::int64_t i) {
                     return 0.9f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
                 })});
    State(mixer, 0, 1.0f);
    for (int i = 0; i < 32; ++i) Send(mixer, MixerCommand::Type::OneShot, 0, i % 2, 1.0f);
    const std::vector<float> out = Pull(mixer, 4800);
    EXPECT_EQ(mixer.voiceCount(), 0u);  // all ended with their clips
    EXPECT_LE(Peak(out.data(), out.size()), Mixer::LIMIT);
    // The limiter turns down, it does not silence: the overlap is loud.
    EXPECT_GT(Rms(out.data(), 2 * 2400), 0.5f);
}

TEST_F(MixerTest, PausedSourceResumesWhereItStopped) {
    const std::int64_t frames = 48000;
    Mixer mixer({Ramp(frames)});
    State(mixer, 0, 1.0f);
    Send(mixer, MixerCommand::Type::Play);
    const std::vector<float> before = Pull(mixer, 4800);
    Send(mixer, MixerCommand::Type::Pause);
    const std::vector<float> fading = Pull(mixer, Mixer::BLOCK);  // fades out within one block
    const std::vector<float> held = Pull(mixer, 9600);
    EXPECT_EQ(Peak(held.data(), held.size()), 0.0f);
    Send(mixer, MixerCommand::Type::UnPause);
    const std::vector<float> after = Pull(mixer, 4 * Mixer::BLOCK);
    // Past the fade-in block the ramp goes on from where the pause took it.
    const float resumedAt = after[2 * 2 * Mixer::BLOCK];
    const float expected = static_cast<float>(4800 + Mixer::BLOCK + 2 * Mixer::BLOCK) / static_cast<float>(frames);
    EXPECT_NEAR(resumedAt, expected, 1.5f / 32768.0f + 1e-5f);
    EXPECT_LT(LargestStep(fading), 0.02f);  // no click at the pause
}

TEST_F(MixerTest, MuteIsDigitalSilenceWithinABlockAndComesBack) {
    Mixer mixer({Clip("tone", 48000, [](std::int64_t i) {
        return 0.5f * static_cast<float>(std::sin(0.03 * static_cast<double>(i)));
    })});
    State(mixer, 0, 1.0f, 1.0f, true);
    Send(mixer, MixerCommand::Type::Play);
    Pull(mixer, 1024);
    Send(mixer, MixerCommand::Type::Listener, 0, 0, 0.0f);
    const std::vector<float> ramp = Pull(mixer, Mixer::BLOCK);
    const std::vector<float> muted = Pull(mixer, 4800);
    for (float s : muted) ASSERT_EQ(s, 0.0f);
    EXPECT_LT(LargestStep(ramp), 0.02f);
    Send(mixer, MixerCommand::Type::Listener, 0, 0, 1.0f);
    const std::vector<float> back = Pull(mixer, 4800);
    EXPECT_GT(Rms(back.data(), back.size()), 0.3f);
}

TEST_F(MixerTest, StopAndVolumeChangesRampWithoutAJump) {
    Mixer mixer({Constant("dc", 48000, 0.8f)});
    State(mixer, 0, 1.0f);
    Send(mixer, MixerCommand::Type::Play);
    std::vector<float> all = Pull(mixer, 512);
    State(mixer, 0, 0.1f);  // a fade's step, all at once
    for (float s : Pull(mixer, 512)) all.push_back(s);
    Send(mixer, MixerCommand::Type::Stop);
    for (float s : Pull(mixer, 512)) all.push_back(s);
    // The constant clip's only changes are the mixer's own ramps.
    EXPECT_LT(LargestStep(all), 0.8f / Mixer::BLOCK * 1.01f + 1e-6f);
    EXPECT_NEAR(all[2 * 1000], 0.08f, 1e-4f);
    EXPECT_EQ(all.back(), 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(MixerTest, PitchResamplesAndLoopsWrap) {
    struct Case {
        float pitch;
        bool loop;
        int clipRate;
        int pulled;
        std::size_t voicesAfter;
    };
    // A 4800-frame clip: at pitch 2 it is done in 2400 output frames, at 0.5
    // it needs 9600, a 24 kHz clip plays at half speed, and a loop never ends.
    const Case cases[] = {{2.0f, false, 48000, 2450, 0}, {2.0f, false, 48000, 2350, 1}, {0.5f, false, 48000, 9550, 1},
                          {0.5f, false, 48000, 9650, 0}, {1.0f, false, 24000, 9650, 0}, {1.0f, true, 48000, 20000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop << " rate " << c.clipRate
                                        << " pulled " << c.pulled);
        Mixer mixer({Constant("dc", 4800, 0.5f)});
        ClipInfo info = Constant("dc", 4800, 0.5f);
        info.sampleRate = c.clipRate;
        Mixer rated({info});
        Mixer& m = c.clipRate == 48000 ? mixer : rated;
        State(m, 0, 1.0f, c.pitch, c.loop);
        Send(m, MixerCommand::Type::Play);
        const std::vector<float> out = Pull(m, c.pulled);
        EXPECT_EQ(m.voiceCount(), c.voicesAfter);
        if (c.loop) {
            EXPECT_NEAR(out[out.size() - 2], 0.5f, 1e-3f);  // still sounding, no gap at the wrap
        }
    }
}

TEST_F(MixerTest, ATrimmedPlayStopsAtItsLength) {
    Mixer mixer({Constant("dc", 48000, 0.5f)});
    State(mixer, 0, 1.0f);
    MixerCommand play;
    play.type = MixerCommand::Type::OneShot;
    play.clip = 0;
    play.length = 0.1f;  // of a one-second clip
    ASSERT_TRUE(mixer.Push(play));
    const std::vector<float> out = Pull(mixer, 9600);
    EXPECT_NEAR(out[2 * 4700], 0.5f, 1e-3f);
    EXPECT_EQ(out[2 * 4900], 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(MixerTest, GroupVolumesAndMutedSourcesScaleWhatIsHeard) {
    Mixer mixer({Constant("dc", 48000, 0.5f)});
    MixerCommand group;
    group.type = MixerCommand::Type::GroupVolume;
    group.group = 2;
    group.volume = 0.25f;
    ASSERT_TRUE(mixer.Push(group));
    State(mixer, 0, 0.8f, 1.0f, false, false, 2);
    State(mixer, 1, 1.0f, 1.0f, false, true, 0);
    Send(mixer, MixerCommand::Type::Play, 0);
    Send(mixer, MixerCommand::Type::Play, 1);
    const std::vector<float> out = Pull(mixer, 1024);
    EXPECT_NEAR(out[1000], 0.5f * 0.8f * 0.25f, 1e-4f);
    EXPECT_EQ(mixer.voiceCount(), 2u);  // the muted one plays on unheard
}

// What each group put into the mix, for the page's measure of the settings'
// sliders: its own voices after the group's volume, apart from the others,
// and counted afresh after each take.
TEST_F(MixerTest, GroupPeaksMeasureEachGroupAfterItsVolume) {
    Mixer mixer({Constant("dc", 48000, 0.5f)});
    MixerCommand group;
    group.type = MixerCommand::Type::GroupVolume;
    group.group = 1;
    group.volume = 0.5f;
    ASSERT_TRUE(mixer.Push(group));
    State(mixer, 0, 0.8f, 1.0f, true, false, 1);
    State(mixer, 1, 1.0f, 1.0f, true, false, 2);
    Send(mixer, MixerCommand::Type::Play, 0);
    Send(mixer, MixerCommand::Type::Play, 1);
    Pull(mixer, 1024);
    std::vector<float> peaks = mixer.TakeGroupPeaks();
    ASSERT_EQ(peaks.size(), Mixer::MAX_GROUPS);
    EXPECT_NEAR(peaks[1], 0.5f * 0.8f * 0.5f, 1e-4f);
    EXPECT_NEAR(peaks[2], 0.5f, 1e-4f);
    EXPECT_EQ(peaks[0], 0.0f);
    group.volume = 0.0f;
    ASSERT_TRUE(mixer.Push(group));
    Pull(mixer, 2 * Mixer::BLOCK);  // the change ramps over one block
    mixer.TakeGroupPeaks();
    Pull(mixer, 1024);
    peaks = mixer.TakeGroupPeaks();
    EXPECT_EQ(peaks[1], 0.0f);
    EXPECT_NEAR(peaks[2], 0.5f, 1e-4f);
    EXPECT_EQ(mixer.TakeGroupPeaks()[2], 0.0f);  // nothing mixed since the last take
}

TEST_F(MixerTest, OneShotsOverOneSourceGiveWayOldestFirst) {
    Mixer mixer({Constant("dc", 48000, 0.01f)});
    State(mixer, 0, 1.0f);
    for (std::size_t i = 0; i < Mixer::MAX_ONE_SHOTS_PER_SOURCE + 5; ++i) Send(mixer, MixerCommand::Type::OneShot);
    Pull(mixer, 2 * Mixer::BLOCK);
    EXPECT_EQ(mixer.voiceCount(), Mixer::MAX_ONE_SHOTS_PER_SOURCE);
}

TEST_F(MixerTest, IdleMusicGivesItsMemoryBackAndRendersTheSameAgain) {
    ClipInfo music = Clip(
        "music", 96000,
        [](std::int64_t i) { return static_cast<float>(std::sin(0.01 * static_cast<double>(i))) * 0.5f; }, 24000, 2);
    music.keepWhenIdle = false;
    Mixer mixer({Constant("effect", 4800, 0.1f), music});
    EXPECT_TRUE(mixer.RenderAhead(1));     // one slice, more to do
    EXPECT_FALSE(mixer.RenderAhead(100));  // the effects are done; music waits to be played
    EXPECT_TRUE(mixer.clip(0).complete());
    EXPECT_EQ(mixer.clip(1).rendered(), 0);

    State(mixer, 0, 1.0f);
    Send(mixer, MixerCommand::Type::Play, 0, 1);
    const std::vector<float> first = Pull(mixer, 4800);
    EXPECT_GT(mixer.clip(1).rendered(), 0);
    Send(mixer, MixerCommand::Type::Stop);
    Pull(mixer, 2 * Mixer::BLOCK);
    EXPECT_EQ(mixer.clip(1).rendered(), 0);
    EXPECT_EQ(mixer.clip(1).bytes(), 0u);
    Send(mixer, MixerCommand::Type::Play, 0, 1);
    EXPECT_EQ(Pull(mixer, 4800), first);

    // Paused for long, it gives the memory back and still resumes in place.
    Send(mixer, MixerCommand::Type::Pause);
    Pull(mixer, 3 * Mixer::SAMPLE_RATE);
    EXPECT_EQ(mixer.clip(1).bytes(), 0u);
    Send(mixer, MixerCommand::Type::UnPause);
    const std::vector<float> resumed = Pull(mixer, 4 * Mixer::BLOCK);
    // 4800 + one block of fade frames in at 24 kHz, stereo: the sine goes on from there.
    const double at = (4800.0 + 2 * Mixer::BLOCK + Mixer::BLOCK) / 2.0;
    EXPECT_NEAR(resumed[2 * 2 * Mixer::BLOCK], std::sin(0.01 * at) * 0.5, 2e-3);
    EXPECT_GT(mixer.clip(1).rendered(), 0);
}

}  // namespace
