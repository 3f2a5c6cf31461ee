// The frame's goals side by side, each with its floor measured in the same
// iterations, so the ratios hold on a shared, noisy machine: the largest
// level (1,500 blocks) against a clear alone and against its own merged
// triangles drawn in one call with nothing else, at the window's size and
// multisampling, and the same for the largest shipped level; and the game
// logic of that level's frame. Counters are per
// frame: clear_ms, oneDraw_ms, level_ms, level_per_clear, level_per_oneDraw,
// logic_us; and the processor time the whole process spent on the clear and
// on the one-draw floor and on the level frame, over all of the software renderer's threads
// (clear_cpu_ms, oneDraw_cpu_ms, level_cpu_ms, level_cpu_per_clear), which a busy machine
// disturbs far less than it does the time on the clock.

#ifdef PLENARA_HAVE_FRAME_CAPTURE

#include "bench/BenchLevels.h"
#include "game/GameComponents.h"
#include "platform/backends/gles3/headless/FrameCapture.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr float STEP = 1.0f / 60.0f;
constexpr int WARM_UP_FRAMES = 240;  // past the opening camera drop

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }
double ProcessorSeconds(std::clock_t from) { return static_cast<double>(std::clock() - from) / CLOCKS_PER_SEC; }

// The level's blocks alone: its camera and its merged block mesh, one draw.
void CopyBlocksAndCamera(Platform::Engine& from, Platform::Engine& to) {
    const Platform::Camera* camera = Platform::Camera::Main(from);
    Platform::GameObject* eye = to.CreateObject("Camera");
    eye->tag = "MainCamera";
    auto* copy = eye->AddComponent<Platform::Camera>();
    copy->fieldOfView = camera->fieldOfView;
    copy->nearClipPlane = camera->nearClipPlane;
    copy->farClipPlane = camera->farClipPlane;
    eye->transform().SetPositionAndRotation(camera->transform().position(), camera->transform().rotation());
    const auto* blocks = from.Find("Level")->GetComponent<Platform::MeshRenderer>();
    auto* drawn = to.CreateObject("Blocks")->AddComponent<Platform::MeshRenderer>();
    drawn->transform().SetPositionAndRotation(blocks->transform().position(), blocks->transform().rotation());
    drawn->SetMesh(blocks->mesh());
    drawn->SetSharedMaterial(blocks->sharedMaterial());
    drawn->SetStatic(true);
}

// Level 0 is the made-up 1,500-block level; any other number is that shipped level.
std::filesystem::path LevelFile(int number) {
    if (number > 0) {
        const std::string name = (number < 10 ? "0" : "") + std::to_string(number) + ".level";
        return std::filesystem::path(PLENARA_CONTENT_DIR) / "levels" / name;
    }
    return BenchSupport::BigLevelFile();
}

void BM_FrameGoals(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::filesystem::path file = LevelFile(static_cast<int>(state.range(3)));
    Platform::Engine level;
    if (std::string error = BenchSupport::LoadAsOnlyLevel(level, file); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    level.input().SetScreenSize(width, height);
    std::string error;
    auto capture = Platform::Gles::FrameCapture::Create(width, height, error, static_cast<int>(state.range(2)));
    if (!capture) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) level.Frame(STEP);
    Platform::Engine floor;
    floor.input().SetScreenSize(width, height);
    CopyBlocksAndCamera(level, floor);
    capture->Render(level);  // the static batches are merged once, before timing
    capture->Render(floor);

    double clear = 0.0, oneDraw = 0.0, frame = 0.0, logic = 0.0, clearCpu = 0.0, oneDrawCpu = 0.0, frameCpu = 0.0;
    for (auto _ : state) {
        std::clock_t cpu = std::clock();
        Clock::time_point t = Clock::now();
        capture->RenderClearOnly({0.1f, 0.12f, 0.2f, 1.0f});
        capture->Finish();
        clear += Seconds(t);
        clearCpu += ProcessorSeconds(cpu);

        cpu = std::clock();
        t = Clock::now();
        capture->Render(floor);
        capture->Finish();
        oneDraw += Seconds(t);
        oneDrawCpu += ProcessorSeconds(cpu);

        cpu = std::clock();
        t = Clock::now();
        level.Frame(STEP);
        logic += Seconds(t);
        capture->Render(level);
        capture->Finish();
        const double levelFrame = Seconds(t);
        frameCpu += ProcessorSeconds(cpu);
        frame += levelFrame;
        state.SetIterationTime(levelFrame);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["clear_ms"] = clear / n * 1e3;
    state.counters["oneDraw_ms"] = oneDraw / n * 1e3;
    state.counters["level_ms"] = frame / n * 1e3;
    state.counters["level_per_clear"] = frame / clear;
    state.counters["level_per_oneDraw"] = frame / oneDraw;
    state.counters["clear_cpu_ms"] = clearCpu / n * 1e3;
    state.counters["oneDraw_cpu_ms"] = oneDrawCpu / n * 1e3;
    state.counters["level_cpu_ms"] = frameCpu / n * 1e3;
    state.counters["level_cpu_per_clear"] = frameCpu / clearCpu;
    state.counters["logic_us"] = logic / n * 1e6;
    state.counters["triangles"] = static_cast<double>(capture->renderer().stats().triangles);
    state.counters["draws"] = capture->renderer().stats().drawCalls;
    state.counters["culled"] = capture->renderer().stats().culled;
}

}  // namespace

BENCHMARK(BM_FrameGoals)
    ->ArgNames({"w", "h", "samples", "level"})
    ->Args({540, 960, 4, 0})
    ->Args({540, 960, 4, 27})  // the largest shipped level: a 6 by 6 ice field
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

#endif
