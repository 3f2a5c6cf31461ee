// The synthesizer and sequencer measured on their samples: pitch, slide,
// arpeggio, vibrato and repeat; envelope edges; filters; loudness matching;
// songs that render the same however they are cut, loop without a seam and
// end in silence; and sound files that say what is wrong with them.

#include "platform/audio/AudioMeasure.h"
#include "platform/audio/SoundFile.h"
#include "platform/audio/synth/SongRenderer.h"
#include "platform/audio/synth/SoundEffect.h"
#include "platform/audio/synth/SynthVoice.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <numeric>
#include <vector>

using namespace Platform;
using namespace Platform::Synth;

namespace {

// Samples a second for the voice and sound effect tests; times in seconds turn into sample
// positions through it, so 0.05 s is 2400 samples. The song tests take their rate from the song
// instead.
constexpr float RATE = 48000.0f;

// Pulls samples until the voice says it is done, so the size of the result is the voice's own
// length, which the envelope test relies on. A voice that never finished would hang here. The
// default seed gives callers the same noise from one render to the next.
std::vector<float> Render(const SynthParams& p, std::uint32_t seed = 1) {
    SynthVoice voice(p, RATE, seed);
    std::vector<float> out;
    while (!voice.done()) out.push_back(voice.Next());
    return out;
}

// Hz from upward zero crossings between two times.
float Frequency(const std::vector<float>& s, float from, float to) {
    const auto a = static_cast<std::size_t>(from * RATE);
    // A window reaching past the end is cut to the samples there are; one that starts past the end
    // finds no crossing and gives 0.
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * RATE));
    int first = -1;
    int last = -1;
    int crossings = 0;
    for (std::size_t i = a + 1; i < b; ++i) {
        // Strictly below zero, then zero or above: a sample landing exactly on zero is counted
        // once, not on both sides of it.
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
            ++crossings;
        }
    }
    // One crossing bounds no whole period, and its first and last are the same sample, which would
    // divide by zero below.
    if (crossings < 2) return 0.0f;
    // Crossings bound one period fewer than their number: 23 crossings spread over 2400 samples
    // are 22 periods, 22 * 48000 / 2400 = 440 Hz.
    return static_cast<float>(crossings - 1) * RATE / static_cast<float>(last - first);
}

// The sustain is the given time and the 10 ms edges come on top, so the default tone lasts 0.52 s.
// Windows that end by the given time stay clear of the decay.
SynthParams Tone(Wave wave, float frequency, float seconds = 0.5f) {
    SynthParams p;
    p.wave = wave;
    p.frequency = frequency;
    p.attack = 0.01f;
    p.sustain = seconds;
    p.decay = 0.01f;
    return p;
}

TEST(SynthVoiceTest, EveryWavePlaysItsPitchWithoutOffset) {
    for (Wave wave : {Wave::Square, Wave::Saw, Wave::Sine, Wave::Triangle}) {
        for (float hz : {110.0f, 440.0f, 1760.0f}) {
            SCOPED_TRACE(testing::Message() << WaveName(wave) << " " << hz);
            SynthParams p = Tone(wave, hz);
            // A pulse between -1 and 1 that spends a fifth of its time on one side averages 0.6
            // towards the other. Taking that out leaves levels 1.6 and 0.4 from zero, hence the
            // wider peak limit for the square.
            p.duty = 0.2f;
            const std::vector<float> s = Render(p);
            EXPECT_NEAR(Frequency(s, 0.05f, 0.45f), hz, hz * 0.01f);
            const float mean = std::accumulate(s.begin(), s.end(), 0.0f) / static_cast<float>(s.size());
            EXPECT_NEAR(mean, 0.0f, 0.02f);
            // A narrow pulse without its offset swings further to one side.
            EXPECT_LE(Peak(s.data(), s.size()), wave == Wave::Square ? 1.7f : 1.1f);
        }
    }
}

TEST(SynthVoiceTest, PitchMovesBySlideArpeggioVibratoAndRepeat) {
    SynthParams slide = Tone(Wave::Sine, 440.0f, 1.0f);
    slide.slide = 1.0f;  // an octave a second
    const std::vector<float> up = Render(slide);
    // The pitch moves while it is measured, so the expected value is the one at the middle of the
    // window: 0.025 s in, about 448 Hz, and 0.975 s in, about 865 Hz.
    EXPECT_NEAR(Frequency(up, 0.0f, 0.05f), 440.0f * std::exp2(0.025f), 15.0f);
    EXPECT_NEAR(Frequency(up, 0.95f, 1.0f), 440.0f * std::exp2(0.975f), 30.0f);

    SynthParams arp = Tone(Wave::Sine, 440.0f);
    arp.arpeggio = 7.0f;
    arp.arpeggioTime = 0.25f;
    const std::vector<float> jump = Render(arp);
    // The windows stop short of the jump at 0.25 s and start after it, as one across it would mix
    // both pitches. Seven semitones up from 440 Hz is about 659 Hz.
    EXPECT_NEAR(Frequency(jump, 0.05f, 0.24f), 440.0f, 5.0f);
    EXPECT_NEAR(Frequency(jump, 0.27f, 0.5f), 440.0f * std::exp2(7.0f / 12.0f), 6.0f);

    SynthParams vibrato = Tone(Wave::Sine, 440.0f, 1.0f);
    vibrato.vibratoDepth = 2.0f;
    vibrato.vibratoRate = 2.0f;
    const std::vector<float> wobble = Render(vibrato);
    // Two swings a second make each 0.5 s long, with its top at 0.125 s and its bottom at 0.375 s,
    // the middles of the two windows. The factor 1.08 is about 1.3 semitones.
    EXPECT_GT(Frequency(wobble, 0.1f, 0.15f), 440.0f * 1.08f);   // near the top of the swing
    EXPECT_LT(Frequency(wobble, 0.35f, 0.40f), 440.0f / 1.08f);  // near the bottom

    SynthParams repeat = Tone(Wave::Sine, 440.0f, 1.0f);
    repeat.slide = -2.0f;
    repeat.repeat = 0.5f;
    const std::vector<float> again = Render(repeat);
    // Falling two octaves a second, the tone would be near 220 Hz after half a second. Matching
    // the first window within 10 Hz shows that the repeat took the pitch back to its start.
    EXPECT_NEAR(Frequency(again, 0.505f, 0.55f), Frequency(again, 0.005f, 0.05f), 10.0f);
}

TEST(SynthVoiceTest, StartsAndEndsInSilenceAndLastsItsEnvelope) {
    for (Wave wave : {Wave::Square, Wave::Saw, Wave::Noise}) {
        SCOPED_TRACE(WaveName(wave));
        SynthParams p = Tone(wave, 300.0f, 0.2f);
        p.attack = 0.0f;  // asks for a click; gets the shortest ramp instead
        p.decay = 0.0f;
        p.punch = 1.0f;
        const std::vector<float> s = Render(p);
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_LT(std::fabs(s.back()), 0.05f);
        EXPECT_LT(std::fabs(s[1]), 0.05f);
        // Both edges were asked for as zero, so each counts with its shortest length; two samples
        // are left for rounding.
        EXPECT_NEAR(static_cast<float>(s.size()), (0.2f + 2 * SynthVoice::MIN_EDGE_SECONDS) * RATE, 2.0f);
    }
}

TEST(SynthVoiceTest, FiltersMoveTheSpectrum) {
    SynthParams noise = Tone(Wave::Noise, 2000.0f);
    const std::vector<float> plain = Render(noise);
    // The variants copy one noise and render with the same default seed, so the filter settings
    // are all that differs between them.
    SynthParams low = noise;
    low.lowpass = 600.0f;
    SynthParams high = noise;
    high.highpass = 6000.0f;
    SynthParams swept = noise;
    swept.lowpass = 300.0f;
    swept.lowpassSweep = 8.0f;
    // Nothing clamps the window here: it must lie inside the render. The noise lasts 0.52 s and
    // the latest window ends at 0.5 s.
    const auto centroid = [](const std::vector<float>& s, float from, float to) {
        const auto a = static_cast<std::size_t>(from * RATE);
        const auto n = static_cast<std::size_t>((to - from) * RATE);
        return SpectralCentroid(s.data() + a, n, 1, RATE);
    };
    const float c = centroid(plain, 0.0f, 0.5f);
    EXPECT_LT(centroid(Render(low), 0.0f, 0.5f), c * 0.4f);
    EXPECT_GT(centroid(Render(high), 0.0f, 0.5f), c * 1.15f);  // a one-pole slope on white noise
    const std::vector<float> sweep = Render(swept);
    EXPECT_LT(centroid(sweep, 0.0f, 0.1f) * 2.0f, centroid(sweep, 0.4f, 0.5f));
    // The same seed makes the same noise; another seed other noise.
    EXPECT_EQ(Render(noise, 3), Render(noise, 3));
    EXPECT_NE(Render(noise, 3), Render(noise, 4));
}

TEST(SoundEffectTest, BroughtToItsLoudnessUnderTheCeilingWithQuietEdges) {
    SoundEffect effect;
    effect.clip = "test";
    effect.seed = 5;
    // The layers overlap: the saw lasts 0.32 s, while the noise starts at 0.15 s and is over by
    // 0.27 s, so the saw sets the length.
    effect.layers = {{Tone(Wave::Saw, 220.0f, 0.3f), 0.0f}, {Tone(Wave::Noise, 900.0f, 0.1f), 0.15f}};
    for (float target : {-30.0f, -20.0f, -3.0f}) {
        SCOPED_TRACE(target);
        effect.loudness = target;
        const std::vector<float> s = RenderSoundEffect(effect, RATE);
        const float loudness = MomentaryLoudness(s.data(), s.size(), 1, RATE);
        // Of the three targets, -3 alone comes this way; there the peak ceiling wins over the
        // loudness asked for.
        if (target > -10.0f) {
            // A peak would pass the ceiling first: it stays quieter than asked.
            EXPECT_NEAR(Peak(s.data(), s.size()), SoundEffect::PEAK_CEILING, 0.01f);
            EXPECT_LT(loudness, target);
        } else {
            EXPECT_NEAR(loudness, target, 0.3f);
        }
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
        EXPECT_NEAR(static_cast<float>(s.size()) / RATE, effect.Length(), 0.001f);
    }
}

// Eight beats at 120 a minute are four seconds, or 96000 frames at this song's rate. The
// one-second tail adds to the length when the song does not loop.
std::shared_ptr<const Song> TwoBarSong(bool loop) {
    Song song;
    song.tempo = 120.0f;
    song.beats = 8.0f;
    song.loop = loop;
    song.tail = 1.0f;
    song.fadeOut = 0.5f;
    song.sampleRate = 24000;
    Track pad;
    pad.instrument = Tone(Wave::Saw, 0.0f);
    pad.instrument.attack = 0.2f;
    pad.instrument.decay = 1.5f;  // rings over the loop's end
    pad.instrument.lowpass = 900.0f;
    pad.send = 0.6f;
    // The last two notes overlap from beat 6 and both end on beat 8, so their decay falls wholly
    // past the loop's end. At 1.5 s it also outlasts the tail, which leaves the silent ending to
    // the fade.
    pad.notes = {{0.0f, 4.0f, 62, 1.0f}, {4.0f, 4.0f, 67, 1.0f}, {6.0f, 2.0f, 71, 0.8f}};
    song.tracks.push_back(pad);
    return std::make_shared<const Song>(song);
}

// One renderer goes through the song front to back and carries its state from chunk to chunk. The
// chunk must be above zero, or the loop would not advance.
std::vector<float> RenderSong(const std::shared_ptr<const Song>& song, std::int64_t chunk) {
    SongRenderer renderer(song);
    std::vector<float> out(static_cast<std::size_t>(renderer.frames()) * 2);
    for (std::int64_t at = 0; at < renderer.frames(); at += chunk) {
        // Positions count frames, while the buffer holds two interleaved floats a frame, hence the
        // doubled offset. The last chunk is cut to what remains: in steps of 777, 96000 frames end
        // with one of 429.
        renderer.Render(out.data() + 2 * at, std::min(chunk, renderer.frames() - at));
    }
    return out;
}

TEST(SongRendererTest, SameSamplesHoweverTheRenderingIsCut) {
    const auto song = TwoBarSong(true);
    // More frames than the song has, so this is a single call. The others must match it exactly,
    // with no tolerance: 777 does not divide the length evenly, and 1 puts a cut between all
    // frames.
    const std::vector<float> whole = RenderSong(song, 1 << 30);
    EXPECT_EQ(RenderSong(song, 777), whole);
    EXPECT_EQ(RenderSong(song, 1), whole);
    EXPECT_EQ(whole.size(), 2u * 24000u * 4u);
}

TEST(SongRendererTest, LoopRunsOnIntoItsStartAndEndingFadesToSilence) {
    const std::vector<float> loop = RenderSong(TwoBarSong(true), 4096);
    const std::size_t n = loop.size();
    float meanStep = 0.0f;
    // Two apart is the previous sample of the same channel; neighbours in the buffer are left and
    // right.
    for (std::size_t i = 2; i < n; ++i) meanStep += std::fabs(loop[i] - loop[i - 2]);
    meanStep /= static_cast<float>(n - 2);
    for (std::size_t ch = 0; ch < 2; ++ch) {
        // Compares the first frame with the last, which starts at n - 2, channel by channel.
        SCOPED_TRACE(ch);
        // What rings over the end is already heard at the start...
        EXPECT_GT(std::fabs(loop[ch]), 0.01f);
        // ...so the join is no larger a step than the music takes anyway.
        EXPECT_LT(std::fabs(loop[ch] - loop[n - 2 + ch]), 4.0f * meanStep);
    }
    const std::vector<float> once = RenderSong(TwoBarSong(false), 4096);
    EXPECT_EQ(once[0], 0.0f);
    EXPECT_EQ(once.back(), 0.0f);
    EXPECT_EQ(once.size(), 2u * 24000u * 5u);  // four seconds and the tail
}

TEST(SoundFileTest, RefusesWhatItCannotPlayAndSaysWhy) {
    // Wraps one sound in a file whose single kind, "tick", has a loudness of -20, so a case spells
    // out just the sound under test.
    const auto sounds = [](const std::string& body) {
        return nlohmann::json::parse(R"({"kinds": {"tick": {"loudness": -20}}, "sounds": [)" + body + "]}");
    };
    struct Case {
        std::string body;
        std::string says;
    };
    const Case cases[] = {
        {R"({"kind": "tick", "layers": [{}]})", "\"clip\""},
        {R"({"clip": "a", "kind": "boom", "layers": [{}]})", "kind 'boom'"},
        {R"({"clip": "a", "kind": "tick", "layers": []})", "layers"},
        {R"({"clip": "a", "kind": "tick", "layers": [{"wave": "organ"}]})", "wave"},
        {R"({"clip": "a", "kind": "tick", "layers": [{"frequncy": 3}]})", "'frequncy'"},
        {R"({"clip": "a", "kind": "tick", "layers": [{"frequency": -5}]})", "frequency"},
        {R"({"clip": "a", "kind": "tick", "layers": [{"sustain": 20}]})", "10 seconds"},
        {R"({"clip": "a", "kind": "tick", "layers": [{"delay": -1}]})", "delay"},
        {R"({"clip": "a", "kind": "tick", "loudness": 3, "layers": [{}]})", "loudness"},
        {R"({"clip": "a", "kind": "tick", "volume": 3, "layers": [{}]})", "'volume'"},
        {R"({"clip": "a", "kind": "tick", "seed": 4294967296, "layers": [{}]})",
         "sound 'a': seed: integer 4294967296 is out of range"},
        {R"({"clip": "a", "kind": "tick", "seed": -1, "layers": [{}]})", "sound 'a': seed: integer -1 is out of range"},
        {R"({"clip": "a", "kind": "tick", "seed": 2.5, "layers": [{}]})", "sound 'a': seed: expected a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // A fresh list for each case, so that finding it empty speaks for this refusal alone.
        std::vector<SoundEffect> out;
        const std::string err = ParseSounds(sounds(c.body), out);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_TRUE(out.empty());
    }
    std::vector<SoundEffect> out;
    // The largest seed 32 bits can hold is accepted; one more is refused in the cases above.
    ASSERT_EQ(ParseSounds(sounds(R"({"clip": "a", "kind": "tick", "seed": 4294967295,
                               "layers": [{"wave": "sine", "delay": 0.1}]})"),
                          out),
              "");
    ASSERT_EQ(out.size(), 1u);
    // The sound gives no loudness, so it has its kind's.
    EXPECT_EQ(out[0].loudness, -20.0f);
    EXPECT_EQ(out[0].seed, 4294967295u);
    // The delay counts towards the length, before a layer that otherwise keeps the default times.
    EXPECT_FLOAT_EQ(out[0].Length(), 0.1f + SynthParams{}.Length());
}

// A seed past 32 bits once wrapped silently into another seed (4294967297 played as 1).
TEST(SoundFileTest, ASeedPastItsRangeIsRefusedNamingTheFile) {
    const TestSupport::TempFolder dir;
    const std::filesystem::path file = dir / "sounds.json";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the file is read.
    std::ofstream(file) << R"({"kinds": {"tick": {"loudness": -20}},
        "sounds": [{"clip": "a", "kind": "tick", "seed": 4294967297, "layers": [{}]}]})";
    std::vector<SoundEffect> out;
    // The whole message is compared: the file's path goes in front of what the parser says about
    // the sound.
    EXPECT_EQ(ReadSoundFile(file, out).Text(), file.string() + ": sound 'a': seed: integer 4294967297 is out of range");
    EXPECT_TRUE(out.empty());
}

}  // namespace
