// What a frame costs to draw on the software renderer, without a display:
// the clear alone (the floor every frame stands on) and the largest level,
// 1,500 blocks with the creature, at the phone's two common portrait sizes.
// Each iteration runs an engine frame, draws it and waits for the renderer
// to finish; "drawCalls" and "triangles" say what the frame held.

#ifdef PLENARA_HAVE_FRAME_CAPTURE

#include "bench/BenchLevels.h"
#include "game/GameComponents.h"
#include "platform/backends/gles3/headless/FrameCapture.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr int WARM_UP_FRAMES = 240;  // past the opening camera drop

struct BigScene {
    Platform::Engine engine;
    std::string error;

    BigScene() { error = BenchSupport::LoadAsOnlyLevel(engine, BenchSupport::BigLevelFile()); }
};

std::unique_ptr<Platform::Gles::FrameCapture> Capture(benchmark::State& state, Platform::Engine* engine) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int samples = static_cast<int>(state.range(2));
    if (engine) engine->input().SetScreenSize(width, height);
    std::string error;
    auto capture = Platform::Gles::FrameCapture::Create(width, height, error, samples);
    if (!capture) state.SkipWithError(("no GL: " + error).c_str());
    return capture;
}

void BM_ClearOnlyFrame(benchmark::State& state) {
    auto capture = Capture(state, nullptr);
    if (!capture) return;
    for (auto _ : state) {
        capture->RenderClearOnly({0.1f, 0.12f, 0.2f, 1.0f});
        capture->Finish();
    }
}

void BM_LargestLevelFrame(benchmark::State& state) {
    BigScene scene;
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    auto capture = Capture(state, &scene.engine);
    if (!capture) return;
    for (int i = 0; i < WARM_UP_FRAMES; ++i) scene.engine.Frame(STEP);
    capture->Render(scene.engine);  // the static batch is merged once, before timing
    for (auto _ : state) {
        scene.engine.Frame(STEP);
        capture->Render(scene.engine);
        capture->Finish();
    }
    state.counters["drawCalls"] = capture->renderer().stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(capture->renderer().stats().triangles);
}

void BM_LargestLevelEngineFrameOnly(benchmark::State& state) {
    BigScene scene;
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) scene.engine.Frame(STEP);
    for (auto _ : state) scene.engine.Frame(STEP);
}

// Width, height, multisampling (the window and the shots use 4).
void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "samples"});
    for (int samples : {1, 4}) {
        b->Args({540, 960, samples});
        b->Args({1080, 1920, samples});
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_ClearOnlyFrame)->Apply(Sizes);
BENCHMARK(BM_LargestLevelFrame)->Apply(Sizes);
BENCHMARK(BM_LargestLevelEngineFrameOnly)->Unit(benchmark::kMillisecond);

#endif
