// What one whole step costs when simulated headless (walk and settle, every
// frame of it), so that a solver can try many states a second; and what a
// level at rest costs per frame.

#include "game/GameComponents.h"
#include "game/level/Game.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>
#include <stdexcept>

#include <string>

namespace {

constexpr float STEP = 1.0f / 60.0f;

// A 12 x 12 floor with ten boxes standing on it.
const char* LEVEL = R"(title Bench
layer 0
############
############
############
############
############
############
############
############
############
############
############
############
layer 1
............
.b.b.b.b.b..
............
............
............
............
............
............
.b.b.b.b.b..
............
............
............
start 1 0 5 +y +x
goal 10 0 10 +y
)";

struct BenchLevel {
    Platform::Engine engine;
    Plenara::Game* game = nullptr;
    BenchLevel() {
        Plenara::RegisterGameComponents(engine);
        Plenara::LevelDescription level;
        const std::string error = Plenara::LevelFile::Parse(LEVEL, "bench.level", level).Text();
        if (!error.empty()) throw std::runtime_error(error);
        Plenara::LevelBuilder::Build(engine, level);
        for (int i = 0; i < 120; ++i) engine.Frame(STEP);  // boxes settle, the enter sounds fade in
        game = Plenara::Game::Instance(engine);
    }
    int RunStep(Plenara::Swipe swipe) {
        game->InputMove(swipe);
        return game->Settle();
    }
};

void BM_OneWholeStep(benchmark::State& state) {
    BenchLevel level;
    int frames = 0;
    bool forward = true;
    for (auto _ : state) {
        // Back and forth along the free row, so every step walks the same way.
        frames += level.RunStep(forward ? Plenara::Swipe::topLeft : Plenara::Swipe::bottomRight);
        forward = !forward;
    }
    state.counters["framesPerStep"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneWholeStep)->Unit(benchmark::kMicrosecond);

void BM_LevelAtRestFrame(benchmark::State& state) {
    BenchLevel level;
    for (auto _ : state) level.engine.Frame(STEP);
    state.counters["objects"] = static_cast<double>(level.engine.objects().size());
}
BENCHMARK(BM_LevelAtRestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
