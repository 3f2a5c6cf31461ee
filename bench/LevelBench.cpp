// Building a level into a scene: a large terrain of about 1,500 blocks, from
// its text to live objects with their walk nodes and colliders.

#include "game/GameComponents.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Rolling hills of 30 x 30 columns, one to three blocks high: about 1,500
// blocks with a realistic share of open faces and edges.
std::string LargeLevel() {
    std::string text = "title Bench\n";
    for (int y = 0; y < 3; ++y) {
        text += "layer " + std::to_string(y) + "\n";
        for (int z = 29; z >= 0; --z) {
            for (int x = 0; x < 30; ++x) {
                const int height = 1 + ((x * 7 + z * 13) % 5 == 1 ? 2 : ((x + z) % 3 == 1 ? 1 : 0));
                text += y < height ? '#' : '.';
            }
            text += "\n";
        }
    }
    text += "start 0 0 0 +y +z\ngoal 29 0 0 +y\n";
    return text;
}

void BM_BuildLargeLevel(benchmark::State& state) {
    const std::string text = LargeLevel();
    Platform::Engine engine;
    Plenara::RegisterGameComponents(engine);
    std::size_t blocks = 0;
    std::size_t objects = 0;
    for (auto _ : state) {
        Plenara::LevelDescription level;
        if (Plenara::LevelFile::Parse(text, "bench.level", level)) state.SkipWithError("level did not parse");
        Plenara::LevelBuilder::Build(engine, level);
        blocks = level.cells.size();
        objects = engine.objects().size();
        state.PauseTiming();
        engine.ClearScene();
        state.ResumeTiming();
    }
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_BuildLargeLevel)->Unit(benchmark::kMillisecond);

void BM_ParseLargeLevel(benchmark::State& state) {
    const std::string text = LargeLevel();
    for (auto _ : state) {
        Plenara::LevelDescription level;
        benchmark::DoNotOptimize(Plenara::LevelFile::Parse(text, "bench.level", level).Text());
    }
}
BENCHMARK(BM_ParseLargeLevel)->Unit(benchmark::kMillisecond);

}  // namespace
