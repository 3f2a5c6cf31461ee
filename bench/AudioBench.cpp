// Sound costs: mixing 32 voices (the budget is 2 % of a core: a second of
// 48 kHz stereo in under 20 ms), rendering each clip and theme, and what the
// main thread pays at start to know them all.

#include "game/GameComponents.h"
#include "game/audio/AudioManager.h"
#include "game/audio/GameSounds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipData.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

using namespace Platform;

namespace {

constexpr int PULL_FRAMES = 1024;

std::vector<ClipInfo> GameClips() {
    Engine engine;
    Plenara::RegisterGameComponents(engine);
    return engine.audio().clips().clips();
}

void Mix32Voices(benchmark::State& state) {
    const std::vector<ClipInfo> clips = GameClips();
    Mixer mixer(clips);
    while (mixer.RenderAhead(64)) {
    }
    // 32 sources, each looping an effect at its own pitch, so every voice
    // resamples and none ends.
    for (std::uint16_t s = 0; s < 32; ++s) {
        MixerCommand settings;
        settings.type = MixerCommand::Type::SourceState;
        settings.source = s;
        settings.volume = 0.5f;
        settings.pitch = 0.9f + 0.01f * s;
        settings.loop = true;
        settings.group = 1;
        mixer.Push(settings);
        MixerCommand play;
        play.type = MixerCommand::Type::Play;
        play.source = s;
        play.clip = s % 22;  // the effects come first
        mixer.Push(play);
    }
    std::vector<float> out(2 * PULL_FRAMES);
    mixer.Mix(out.data(), PULL_FRAMES);
    if (mixer.voiceCount() != 32) state.SkipWithError("not 32 voices");
    for (auto _ : state) {
        mixer.Mix(out.data(), PULL_FRAMES);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * PULL_FRAMES);
    state.counters["voices"] = static_cast<double>(mixer.voiceCount());
}
BENCHMARK(Mix32Voices)->Unit(benchmark::kMicrosecond);

// One clip from nothing to its last frame, as the audio side does it.
void RenderClip(benchmark::State& state) {
    const ClipInfo info = GameClips()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(info.name);
    std::size_t bytes = 0;
    for (auto _ : state) {
        ClipData data(info);
        data.RenderTo(data.frames());
        bytes = data.bytes();
        benchmark::DoNotOptimize(data.samples());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["seconds"] = static_cast<double>(info.Length());
}
BENCHMARK(RenderClip)->DenseRange(0, 26)->Unit(benchmark::kMillisecond);

// Every clip and theme, made in full, back to back.
void RenderEverything(benchmark::State& state) {
    const std::vector<ClipInfo> clips = GameClips();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const ClipInfo& info : clips) {
            ClipData data(info);
            data.RenderTo(data.frames());
            bytes += data.bytes();
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(RenderEverything)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the main thread pays at start: reading the sound file and composing
// the themes into note lists; no samples are made here.
void KnowEverySound(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine;
        Plenara::RegisterGameSounds(engine);
        benchmark::DoNotOptimize(engine.audio().clips().clips().data());
    }
}
BENCHMARK(KnowEverySound)->Unit(benchmark::kMicrosecond);

// The main thread's share of sound in a frame: the settings of the game's
// 25 sources, every one changed (as by fades), checked and queued.
void FlushSourceSettings(benchmark::State& state) {
    Engine engine;
    Plenara::RegisterGameComponents(engine);
    Mixer& mixer = engine.audio().OpenMixer();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 25; ++i) {
        auto* source = engine.CreateObject("Sound")->AddComponent<AudioSource>();
        source->outputAudioMixerGroup = i % 3 == 0 ? "Music" : (i % 3 == 1 ? "Effects" : "World");
        sources.push_back(source);
    }
    std::vector<float> out(2 * 800);
    float volume = 0.0f;
    for (auto _ : state) {
        volume = volume > 0.9f ? 0.0f : volume + 0.01f;
        for (AudioSource* source : sources) source->volume = volume;
        engine.audio().Flush();
        state.PauseTiming();
        mixer.Mix(out.data(), 800);  // the audio side drains the queue
        state.ResumeTiming();
    }
}
BENCHMARK(FlushSourceSettings)->Unit(benchmark::kMicrosecond);

// Resident clip memory through the game's heaviest crossing: the map's theme
// fading out and pausing while a level's two layers fade in, then the last
// level passed (the outro in, the level's layers out). Reports the peak.
void ClipMemoryThroughTheGame(benchmark::State& state) {
    std::size_t peak = 0;
    for (auto _ : state) {
        Engine engine;
        Plenara::RegisterGameComponents(engine);
        Mixer& mixer = engine.audio().OpenMixer();
        Plenara::AudioManager& audio = Plenara::AudioManager::Instance(engine);
        std::vector<float> out(2 * 800);
        const auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                engine.Frame(1.0f / 60.0f);
                mixer.Mix(out.data(), 800);
                mixer.RenderAhead(2);
                peak = std::max(peak, mixer.clipBytes());
            }
        };
        audio.FadeIn("Theme Level Select", 1.0f);
        frames(120);
        audio.FadeOutAndPause("Theme Level Select", 5.0f);
        audio.FadeIn("Theme Levels");
        audio.FadeIn("Theme Levels Details");
        frames(600);
        audio.FadeIn("Theme Outro");
        audio.FadeOut("Theme Levels");
        audio.FadeOut("Theme Levels Details");
        frames(600);
    }
    state.counters["peakBytes"] = static_cast<double>(peak);
}
BENCHMARK(ClipMemoryThroughTheGame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
