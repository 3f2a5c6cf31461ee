// The solver on open slabs of growing size and with a growing number of boxes:
// time to a shortest way, states it visits, states per second, and how that
// grows with the area and the boxes.

#include "game/GameComponents.h"
#include "game/level/FastSolver.h"
#include "game/level/Game.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelSolver.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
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
        if (Plenara::LevelFile::Parse(text, "bench.level", level)) return;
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
    state.counters["solved"] = result.solved ? 1.0 : 0.0;
}

void SolveSlab(benchmark::State& state, int side, int boxes, std::size_t maxStates = 500000) {
    Plenara::SolveResult result;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<SolverLevel>(Slab(side, boxes));
        state.ResumeTiming();
        Plenara::SolveLimits limits;
        limits.maxStates = maxStates;
        result = Plenara::LevelSolver(*level->game).Solve(limits);
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    Report(state, result, side * side);
}

void BM_SolveOpenSlab(benchmark::State& state) { SolveSlab(state, static_cast<int>(state.range(0)), 0); }
BENCHMARK(BM_SolveOpenSlab)->Arg(4)->Arg(6)->Arg(8)->Arg(10)->Arg(12)->Arg(14)->Unit(benchmark::kMillisecond);

// Free boxes multiply the states: every place of every box the creature can
// push it to is a state of its own. Capped at 60,000 states ("solved" tells
// whether the way was found within them).
void BM_SolveSlabWithBoxes(benchmark::State& state) { SolveSlab(state, 14, static_cast<int>(state.range(0)), 60000); }
BENCHMARK(BM_SolveSlabWithBoxes)->Arg(0)->Arg(1)->Arg(2)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

// The fast solver, as the tools use it. Cold: a new solver each time, so the
// creature's walks are played anew (the cost a level editor pays after every
// edit); warm: the same solver again, its walks known (the cost of a hint
// from a new state of the same level).
Plenara::LevelDescription SlabLevel(int side, int boxes) {
    Plenara::LevelDescription level;
    (void)Plenara::LevelFile::Parse(Slab(side, boxes), "bench.level", level);
    return level;
}

void FastSlab(benchmark::State& state, int side, int boxes, int threads, bool warm, std::size_t maxStates) {
    const Plenara::LevelDescription level = SlabLevel(side, boxes);
    Plenara::SolveResult result;
    std::size_t bytes = 0;
    std::unique_ptr<Plenara::FastSolver> solver;
    if (warm) {
        solver = std::make_unique<Plenara::FastSolver>(level);
        Plenara::SolveLimits limits;
        limits.maxStates = maxStates;
        solver->Solve(limits, threads);
    }
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            solver = std::make_unique<Plenara::FastSolver>(level);
            state.ResumeTiming();
        }
        Plenara::SolveLimits limits;
        limits.maxStates = maxStates;
        result = solver->Solve(limits, threads);
        bytes = solver->LastSearchBytes();
    }
    Report(state, result, side * side);
    state.counters["boxes"] = boxes;
    state.counters["threads"] = threads;
    state.counters["exhausted"] = result.exhausted ? 1.0 : 0.0;
    state.counters["searchMB"] = static_cast<double>(bytes) / 1e6;
    state.counters["gamePlays"] = static_cast<double>(result.stepsPlayed);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // the whole process so far
}

void BM_FastOpenSlab(benchmark::State& state) {
    FastSlab(state, static_cast<int>(state.range(0)), 0, 1, state.range(1) != 0, 500000);
}
BENCHMARK(BM_FastOpenSlab)->ArgsProduct({{4, 8, 12, 14}, {0, 1}})->Unit(benchmark::kMillisecond);

// States a second against area and boxes, one core, cold.
void BM_FastTable(benchmark::State& state) {
    FastSlab(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1, false, 300000);
}
BENCHMARK(BM_FastTable)->ArgsProduct({{6, 10, 14}, {0, 1, 2, 3}})->Iterations(1)->Unit(benchmark::kMillisecond);

// 14 x 14 with free boxes, every core, cold.
void BM_FastSlabWithBoxes(benchmark::State& state) {
    FastSlab(state, 14, static_cast<int>(state.range(0)), Plenara::FastSolver::AllCores(), false, 3000000);
}
BENCHMARK(BM_FastSlabWithBoxes)->Arg(0)->Arg(1)->Arg(2)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every level of the build proved, as the level checks do (one engine each).
void BM_ProveEveryShippedLevel(benchmark::State& state) {
    std::size_t levels = 0;
    std::size_t states = 0;
    for (auto _ : state) {
        levels = 0;
        states = 0;
        Platform::Engine settings;
        if (settings.scenes().LoadBuildSettings(settings.contentDir() / Plenara::BUILD_FILE)) {
            state.SkipWithError("no build settings");
            return;
        }
        for (const Platform::SceneEntry& scene : settings.scenes().buildScenes()) {
            if (scene.path.extension() != ".level") continue;
            Plenara::LevelDescription level;
            if (Plenara::LevelFile::Load((settings.contentDir() / scene.path).string(), level)) continue;
            Platform::Engine engine;
            Plenara::RegisterGameComponents(engine);
            Plenara::LevelBuilder::Build(engine, level);
            engine.Frame(1.0f / 60.0f);
            const Plenara::SolveResult result = Plenara::LevelSolver(*Plenara::Game::Instance(engine)).Solve();
            if (!result.solved) state.SkipWithError(("not solved: " + scene.path.string()).c_str());
            ++levels;
            states += result.statesVisited;
        }
    }
    state.counters["levels"] = static_cast<double>(levels);
    state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(BM_ProveEveryShippedLevel)->Unit(benchmark::kMillisecond);

// Every level of the build proved by the fast solver from a cold start (its
// copy of the level built, its walks played), one core: the slowest level's
// time and the whole build's.
void BM_FastProveEveryShippedLevel(benchmark::State& state) {
    double slowest = 0.0;
    double total = 0.0;
    int slowestLevel = 0;
    for (auto _ : state) {
        slowest = total = 0.0;
        Platform::Engine settings;
        if (settings.scenes().LoadBuildSettings(settings.contentDir() / "build.json")) {
            state.SkipWithError("no build settings");
            return;
        }
        int index = 0;
        for (const Platform::SceneEntry& scene : settings.scenes().buildScenes()) {
            ++index;
            if (scene.path.extension() != ".level") continue;
            Plenara::LevelDescription level;
            if (Plenara::LevelFile::Load((settings.contentDir() / scene.path).string(), level)) continue;
            const auto began = std::chrono::steady_clock::now();
            Plenara::FastSolver solver(level);
            const Plenara::SolveResult result = solver.Solve();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            if (!result.solved) state.SkipWithError(("not solved: " + scene.path.string()).c_str());
            total += ms;
            if (ms > slowest) {
                slowest = ms;
                slowestLevel = index - 1;
            }
        }
    }
    state.counters["slowestMs"] = slowest;
    state.counters["slowestLevel"] = slowestLevel;
    state.counters["totalMs"] = total;
}
BENCHMARK(BM_FastProveEveryShippedLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

// A hint from the start of a shipped level, nothing remembered: the private
// copy of the level is built and searched.
void BM_HintFromTheStart(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    Platform::Engine engine;
    Plenara::RegisterGameComponents(engine);
    if (engine.scenes().LoadBuildSettings(engine.contentDir() / Plenara::BUILD_FILE) ||
        !engine.scenes().LoadSceneNow(index).empty()) {
        state.SkipWithError("level did not load");
        return;
    }
    engine.Frame(1.0f / 60.0f);
    Plenara::Game* game = Plenara::Game::Instance(engine);
    game->SettleEntry();
    game->Settle();
    int swipesLeft = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new level controller each time, so no way is remembered.
        if (!engine.scenes().LoadSceneNow(index).empty()) state.SkipWithError("level did not load");
        engine.Frame(1.0f / 60.0f);
        game = Plenara::Game::Instance(engine);
        game->SettleEntry();
        game->Settle();
        state.ResumeTiming();
        swipesLeft = game->FindHint(1.0).swipesLeft;
    }
    state.counters["swipesLeft"] = swipesLeft;
}
// 21 has the most states of the build, 28 the most blocks.
BENCHMARK(BM_HintFromTheStart)->Arg(21)->Arg(28)->Unit(benchmark::kMillisecond);

}  // namespace
