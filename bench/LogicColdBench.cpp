// Why the largest level's game logic costs many times more inside the render
// loop than alone: the same engine frame timed warm (straight after another),
// after a sweep through 8 MB of other memory, after a 3 ms sleep, and after a
// frame drawn and finished on the software renderer, all in the same
// iterations. The work is the same each time; what differs is how much of it
// is still in the caches and how long the thread has been away from its core.

#ifdef PLENARA_HAVE_FRAME_CAPTURE

#include "bench/BenchLevels.h"
#include "game/GameComponents.h"
#include "platform/backends/gles3/headless/FrameCapture.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr float STEP = 1.0f / 60.0f;
constexpr int WARM_UP_FRAMES = 240;  // past the opening camera drop
constexpr std::size_t SWEEP_BYTES = 8u << 20;
constexpr std::size_t CACHE_LINE = 64;

double Micros(Clock::time_point from) { return std::chrono::duration<double, std::micro>(Clock::now() - from).count(); }

void BM_LargestLevelLogicColdAndWarm(benchmark::State& state) {
    Platform::Engine level;
    if (std::string error = BenchSupport::LoadAsOnlyLevel(level, BenchSupport::BigLevelFile()); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    level.input().SetScreenSize(540, 960);
    std::string error;
    auto capture = Platform::Gles::FrameCapture::Create(540, 960, error, 4);
    if (!capture) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) level.Frame(STEP);
    capture->Render(level);

    std::vector<unsigned char> other(SWEEP_BYTES, 1);
    unsigned sum = 0;
    double warm = 0.0, afterSweep = 0.0, afterSleep = 0.0, afterRender = 0.0;
    const auto timedFrame = [&level](double& total) {
        const Clock::time_point t = Clock::now();
        level.Frame(STEP);
        total += Micros(t);
    };
    for (auto _ : state) {
        capture->Render(level);
        capture->Finish();
        timedFrame(afterRender);
        timedFrame(warm);
        for (std::size_t i = 0; i < other.size(); i += CACHE_LINE) sum += other[i]++;
        timedFrame(afterSweep);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        timedFrame(afterSleep);
    }
    benchmark::DoNotOptimize(sum);
    const auto n = static_cast<double>(state.iterations());
    state.counters["warm_us"] = warm / n;
    state.counters["afterSweep_us"] = afterSweep / n;
    state.counters["afterSleep_us"] = afterSleep / n;
    state.counters["afterRender_us"] = afterRender / n;
}

}  // namespace

BENCHMARK(BM_LargestLevelLogicColdAndWarm)->Unit(benchmark::kMillisecond);

#endif
