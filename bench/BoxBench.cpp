// What boxes cost: a frame of a level whose ten boxes rest (against the same
// level without them), and the gravity run the level controller starts on
// every box after each step, which finds them all at rest.

#include "game/GameComponents.h"
#include "game/boxes/PhysicsObject.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr float STEP = 1.0f / 60.0f;
// Long enough for the boxes to settle and the level's enter sounds to fade in.
constexpr int WARM_UP_FRAMES = 240;

// A 10 x 10 floor; with `boxes`, ten boxes stand on it in two rows.
std::string Level(bool boxes) {
    std::string text = "title Bench\nlayer 0\n";
    for (int z = 0; z < 10; ++z) text += "##########\n";
    text += "layer 1\n";
    for (int z = 9; z >= 0; --z) text += (boxes && (z == 2 || z == 7)) ? ".b.b.b.b.b\n" : "..........\n";
    text += "start 0 0 5 +y +x\ngoal 9 0 9 +y\n";
    return text;
}

struct BenchLevel {
    Platform::Engine engine;
    std::vector<Plenara::PhysicsObject*> boxes;

    explicit BenchLevel(bool withBoxes) {
        Plenara::RegisterGameComponents(engine);
        Plenara::LevelDescription level;
        error = Plenara::LevelFile::Parse(Level(withBoxes), "bench.level", level).Text();
        if (!error.empty()) return;
        Plenara::LevelBuilder::Build(engine, level);
        for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.Frame(STEP);
        boxes = engine.FindObjectsOfType<Plenara::PhysicsObject>();
    }
    bool AnyBusy() const {
        for (const Plenara::PhysicsObject* box : boxes) {
            if (box->isMoving() || box->isFalling()) return true;
        }
        return false;
    }
    std::string error;
};

void RestingFrame(benchmark::State& state, bool withBoxes) {
    BenchLevel level(withBoxes);
    if (!level.error.empty()) state.SkipWithError(level.error.c_str());
    if (level.AnyBusy()) state.SkipWithError("boxes did not settle");
    for (auto _ : state) level.engine.Frame(STEP);
    state.counters["boxes"] = static_cast<double>(level.boxes.size());
}

void BM_FrameTenBoxesAtRest(benchmark::State& state) { RestingFrame(state, true); }
BENCHMARK(BM_FrameTenBoxesAtRest)->Unit(benchmark::kMicrosecond);

void BM_FrameSameLevelWithoutBoxes(benchmark::State& state) { RestingFrame(state, false); }
BENCHMARK(BM_FrameSameLevelWithoutBoxes)->Unit(benchmark::kMicrosecond);

// One settle after a step: every box starts its gravity, and the frames run
// until all of them report idle again.
void BM_GravityRunOfTenRestingBoxes(benchmark::State& state) {
    BenchLevel level(true);
    if (!level.error.empty()) state.SkipWithError(level.error.c_str());
    int frames = 0;
    for (auto _ : state) {
        for (Plenara::PhysicsObject* box : level.boxes) box->ProcessGravity();
        while (level.AnyBusy()) {
            level.engine.Frame(STEP);
            ++frames;
        }
    }
    state.counters["framesPerRun"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GravityRunOfTenRestingBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace
