// Frame cost of the engine core itself: a level-sized scene at rest and a
// crowd of waiting tasks, with no game logic on top.

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneFile.h"

#include <benchmark/benchmark.h>

using namespace Platform;

namespace {

constexpr float STEP = 1.0f / 60.0f;

class Idler : public Component {
public:
    int updates = 0;
    Task WaitForever() {
        for (;;) co_await NextFrame{};
    }
    Task WaitLong() {
        for (;;) co_await Seconds{10.0f};
    }

protected:
    void Update() override { ++updates; }
};

// 2000 objects, each with a collider and a component that updates, of which
// 500 also keep a task alive (half waiting frames, half waiting seconds).
void BuildIdleScene(Engine& engine) {
    Engine::CreationBatch batch(engine);
    for (int i = 0; i < 2000; ++i) {
        GameObject* object = engine.CreateObject("Block" + std::to_string(i));
        object->transform().SetPosition(
            {static_cast<float>(i % 20), static_cast<float>(i / 400), static_cast<float>((i / 20) % 20)});
        object->AddComponent<BoxCollider>();
        object->AddComponent<Idler>();
    }
}

void StartTasks(Engine& engine) {
    int started = 0;
    for (Idler* idler : engine.FindObjectsOfType<Idler>()) {
        if (started == 500) break;
        idler->StartCoroutine(started % 2 == 0 ? idler->WaitForever() : idler->WaitLong());
        ++started;
    }
}

void BM_EngineFrameIdleScene(benchmark::State& state) {
    Engine engine;
    BuildIdleScene(engine);
    engine.Frame(STEP);
    StartTasks(engine);
    engine.Frame(STEP);
    for (auto _ : state) engine.Frame(STEP);
    state.counters["objects"] = static_cast<double>(engine.objects().size());
    state.counters["tasks"] = static_cast<double>(engine.tasks().RunningCount());
}
BENCHMARK(BM_EngineFrameIdleScene)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameEmpty(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.Frame(STEP);
}
BENCHMARK(BM_EngineFrameEmpty)->Unit(benchmark::kMicrosecond);

void BM_TaskStartAndFinish(benchmark::State& state) {
    Engine engine;
    Idler* idler = engine.CreateObject("host")->AddComponent<Idler>();
    auto once = []() -> Task { co_return; };
    for (auto _ : state) idler->StartCoroutine(once());
    engine.Frame(STEP);
}
BENCHMARK(BM_TaskStartAndFinish);

}  // namespace

// A scene document of N objects built and cleared again: both stay linear in
// N (they were quadratic once: every root destroyed rescanned every list).
void BM_SceneDocumentBuildAndClear(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    nlohmann::json document = {{"objects", nlohmann::json::array()}};
    for (std::size_t i = 0; i < count; ++i) document["objects"].push_back({{"name", "O" + std::to_string(i)}});
    Engine engine;
    for (auto _ : state) {
        std::vector<GameObject*> roots;
        const std::string err = SceneFile::Build(engine, document, "bench", nullptr, roots);
        if (!err.empty()) state.SkipWithError(err.c_str());
        engine.ClearScene();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SceneDocumentBuildAndClear)
    ->RangeMultiplier(4)
    ->Range(1000, 64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
