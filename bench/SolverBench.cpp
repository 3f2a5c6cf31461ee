// The solver on open slabs of growing size and with a growing number of boxes:
// time to a shortest way, states it visits, states per second, and how that
// grows with the area and the boxes.

#include "game/GameComponents.h"
#include "game/level/Game.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelSolver.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A side x side slab, the creature at one corner, the goal under the far corner,
// and `boxes` boxes in a row across the middle, each with room around it.
std::string Slab(int side, int boxes) {
    std::string text = "title Slab\nlayer 0\n";
    for (int z = 0; z < side; ++z) text += std::string(static_cast<std::size_t>(side), '#') + "\n";
    if (boxes > 0) {
        text += "layer 1\n";
        for (int z = side - 1; z >= 0; --z) {
            std::string row(static_cast<std::size_t>(side), '.');
            if (z == side / 2) {
                for (int b = 0; b < boxes; ++b) row[static_cast<std::size_t>(1 + 2 * b)] = 'b';
            }
            text += row + "\n";
        }
    }
    const std::string far = std::to_string(side - 1);
    return text + "start 0 0 0 +y +x\ngoal " + far + " 0 " + far + " -y\n";
}

struct SolverLevel {
    Platform::Engine engine;
    Plenara::Game* game = nullptr;
    explicit SolverLevel(const std::string& text) {
        Plenara::RegisterGameComponents(engine);
        Plenara::LevelDescription level;
        if (!Plenara::LevelFile::Parse(text, "bench.level", level).empty()) return;
        Plenara::LevelBuilder::Build(engine, level);
        engine.Frame(1.0f / 60.0f);
        game = Plenara::Game::Instance(engine);
        game->Settle();
    }
};

void Report(benchmark::State& state, const Plenara::SolveResult& result, int area) {
    state.counters["swipes"] = static_cast<double>(result.swipes.size());
    state.counters["states"] = static_cast<double>(result.statesVisited);
    state.counters["statesPerSecond"] = result.StatesPerSecond();
    state.counters["branching"] = result.branching;
    state.counters["area"] = area;
    if (!result.solved) state.SkipWithError("not solved");
}

void SolveSlab(benchmark::State& state, int side, int boxes) {
    Plenara::SolveResult result;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<SolverLevel>(Slab(side, boxes));
        state.ResumeTiming();
        result = Plenara::LevelSolver(*level->game).Solve();
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    Report(state, result, side * side);
}

void BM_SolveOpenSlab(benchmark::State& state) { SolveSlab(state, static_cast<int>(state.range(0)), 0); }
BENCHMARK(BM_SolveOpenSlab)->Arg(4)->Arg(6)->Arg(8)->Arg(10)->Arg(12)->Arg(14)->Unit(benchmark::kMillisecond);

void BM_SolveSlabWithBoxes(benchmark::State& state) { SolveSlab(state, 14, static_cast<int>(state.range(0))); }
BENCHMARK(BM_SolveSlabWithBoxes)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
