// Output groups as a player sets them: their volumes are heard, kept in the
// preferences, and found again by the next start.

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/services/Preferences.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

using namespace Platform;

namespace {

ClipInfo Constant(float value) {
    struct Renderer : ClipRenderer {
        float v;
        explicit Renderer(float value) : v(value) {}
        void Render(float* out, std::int64_t count) override { std::fill(out, out + count, v); }
    };
    ClipInfo info;
    info.name = "dc";
    info.frames = 48000;
    info.makeRenderer = [value] { return std::make_unique<Renderer>(value); };
    return info;
}

// The level heard from a source on the group after one frame.
float Heard(Engine& engine, const std::string& group) {
    Mixer& mixer = engine.audio().OpenMixer();
    auto* source = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->clip = AudioClip{"dc", 0.0f};
    source->outputAudioMixerGroup = group;
    source->Play();
    engine.Frame(1.0f / 60.0f);
    std::vector<float> out(2 * 800);
    mixer.Mix(out.data(), 800);
    return out[2 * 700];
}

TEST(AudioGroupsTest, GroupVolumesAreHeardKeptAndFoundAgain) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("plenara-groups-" + std::to_string(::getpid()) + ".json");
    {
        Engine engine;
        engine.preferences().Open(file);
        ASSERT_EQ(engine.audio().clips().Register(Constant(0.5f)), "");
        EXPECT_EQ(engine.audio().groupVolume("Music"), 1.0f);  // never set: full
        engine.audio().SetGroupVolume("Music", 0.3f);
        engine.audio().SetGroupVolume("Effects", 2.0f);  // clamped
        EXPECT_EQ(engine.preferences().GetInt("AUDIO_VOLUME_MUSIC", -1), 30);
        EXPECT_EQ(engine.preferences().GetInt("AUDIO_VOLUME_EFFECTS", -1), 100);
        EXPECT_NEAR(Heard(engine, "Music"), 0.15f, 1e-3f);
    }
    {
        Engine engine;
        engine.preferences().Open(file);
        ASSERT_EQ(engine.audio().clips().Register(Constant(0.5f)), "");
        EXPECT_NEAR(engine.audio().groupVolume("Music"), 0.3f, 1e-6f);
        EXPECT_NEAR(Heard(engine, "Effects"), 0.5f, 1e-3f);  // the other group is untouched
    }
    std::filesystem::remove(file);
}

}  // namespace
