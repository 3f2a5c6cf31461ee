// The map of a finished build: fifty nodes, their lines, the particles. A
// frame of game logic while browsing and during the ending, and the map's
// start up to its first frame.

#include "game/GameComponents.h"
#include "game/Progress.h"
#include "game/map/MapSession.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Preferences.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using Plenara::Progress;
using Plenara::MapSession;

constexpr float STEP = 1.0f / 60.0f;

void FiftyLevels(Platform::Engine& engine) {
    Plenara::RegisterGameComponents(engine);
    std::vector<Platform::SceneEntry> scenes{{"Map", "scenes/map.json"}};
    for (int i = 1; i <= 50; ++i) scenes.push_back({"Level " + std::to_string(i), "levels/01.level"});
    engine.scenes().SetBuildScenes(std::move(scenes));
    MapSession::Of(engine).introPlayed = true;
}

std::string StartMap(Platform::Engine& engine, int completed, bool ending) {
    engine.preferences().DeleteAll();
    engine.preferences().SetInt(Progress::LEVEL_COMPLETED, completed);
    engine.preferences().SetInt(Progress::LINES_DRAWN_TO_LEVEL, completed);
    Progress::EndingDue(engine) = ending;
    return engine.scenes().LoadSceneNow(0);
}

// Half-way through the journey: 25 nodes lit and flickering, their lines, the
// line into level 26 drawing itself, the sparkles, the ring's pulse.
void BM_MapFrameBrowsing(benchmark::State& state) {
    Platform::Engine engine;
    FiftyLevels(engine);
    if (!StartMap(engine, 25, false).empty()) state.SkipWithError("map did not load");
    for (int i = 0; i < 30; ++i) engine.Frame(STEP);
    int frame = 30;
    for (auto _ : state) {
        engine.Frame(STEP);
        // Start again before the new line is drawn, so it is always drawing.
        if (++frame == 170) {
            state.PauseTiming();
            StartMap(engine, 25, false);
            for (frame = 0; frame < 30; ++frame) engine.Frame(STEP);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MapFrameBrowsing)->Unit(benchmark::kMicrosecond);

// The ending's first five seconds, the busiest: all 49 lines cascading, the
// glow, the all-completed particles.
void BM_MapFrameEnding(benchmark::State& state) {
    Platform::Engine engine;
    FiftyLevels(engine);
    if (!StartMap(engine, 50, true).empty()) state.SkipWithError("map did not load");
    int frame = 0;
    for (auto _ : state) {
        engine.Frame(STEP);
        if (++frame == 300) {
            state.PauseTiming();
            StartMap(engine, 50, true);
            frame = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MapFrameEnding)->Unit(benchmark::kMicrosecond);

// Loading scene 0 and running its first frame, as on every return to the map.
void BM_MapStartToFirstFrame(benchmark::State& state) {
    Platform::Engine engine;
    FiftyLevels(engine);
    for (auto _ : state) {
        if (!StartMap(engine, 25, false).empty()) state.SkipWithError("map did not load");
        engine.Frame(STEP);
        state.PauseTiming();
        engine.ClearScene();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
