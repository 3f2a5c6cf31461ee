// What the task scheduler costs per resumed task, by the shape of the
// resume: a task waiting frames itself, one whose wait sits in a routine it
// awaits, and one that each frame awaits routines of its own (some ending at
// once, one waiting the frame), so control passes into and out of routines
// on every resume.

#include "platform/core/TaskScheduler.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Platform;

namespace {

constexpr int TASKS = 1000;
constexpr double STEP = 1.0 / 60.0;

Task WaitFrames() {
    for (;;) co_await NextFrame{};
}

Task WaitFramesInside() { co_await WaitFrames(); }

Task EndAtOnce() { co_return; }

Task WaitOneFrame() { co_await NextFrame{}; }

Task CallRoutines() {
    for (;;) {
        co_await EndAtOnce();
        co_await EndAtOnce();
        co_await WaitOneFrame();
    }
}

enum Shape : int { FLAT, NESTED, CALLS };

Task Make(Shape shape) {
    switch (shape) {
        case FLAT:
            return WaitFrames();
        case NESTED:
            return WaitFramesInside();
        case CALLS:
            return CallRoutines();
    }
    return WaitFrames();
}

void BM_TaskSchedulerResume(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    TaskScheduler scheduler;
    std::int64_t frame = 0;
    scheduler.BeginFrame(frame);
    std::vector<TaskHandle> handles;
    for (int i = 0; i < TASKS; ++i) handles.push_back(scheduler.Start(nullptr, Make(shape)));
    for (auto _ : state) {
        scheduler.BeginFrame(++frame);
        scheduler.AdvanceAll(STEP);
    }
    if (scheduler.RunningCount() != TASKS) state.SkipWithError("a task ended");
    state.SetItemsProcessed(state.iterations() * TASKS);
    state.SetLabel(shape == FLAT ? "flat" : shape == NESTED ? "nested" : "calls");
}
BENCHMARK(BM_TaskSchedulerResume)->Arg(FLAT)->Arg(NESTED)->Arg(CALLS);

}  // namespace
