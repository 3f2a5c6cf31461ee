#include "platform/core/TaskScheduler.h"

#include <algorithm>
#include <utility>

namespace Platform {

void TaskState::Resume() {
    coro::coroutine_handle<> routine = leaf;
    while (routine) {
        next = {};
        routine.resume();
        routine = std::exchange(next, {});
    }
}

TaskScheduler::~TaskScheduler() {
    for (auto& state : tasks_) Release(*state);
}

TaskHandle TaskScheduler::Start(Component* owner, Task task) {
    if (!task.Valid()) return {};
    auto state = std::make_shared<TaskState>();
    state->owner = owner;
    state->currentFrame = &frame_;
    state->root = std::move(task);
    state->root.handle_.promise().state = state.get();
    state->leaf = state->root.handle_;
    tasks_.push_back(state);
    Advance(*state);
    return TaskHandle(state);
}

void TaskScheduler::Stop(const std::shared_ptr<TaskState>& state) {
    if (!state) return;
    state->stopped = true;
    if (!state->running) Release(*state);
    sweepNeeded_ = true;
}

void TaskScheduler::StopAll(const Component* owner) {
    for (auto& state : tasks_) {
        if (state->owner == owner && !state->stopped) Stop(state);
    }
}

void TaskScheduler::Advance(TaskState& state) {
    state.wait = TaskWait::None;
    state.running = true;
    state.Resume();
    state.running = false;
    // A task stopped during its own advance is only released now, after the
    // advance has run to its next wait.
    if (!state.Alive()) {
        Release(state);
        sweepNeeded_ = true;
    }
}

void TaskScheduler::Release(TaskState& state) {
    state.stopped = true;
    state.root = Task();
    state.leaf = {};
}

void TaskScheduler::AdvanceAll(double deltaTime) {
    const std::int64_t frame = frame_;
    // Tasks started while this loop runs are appended and have waitFrame ==
    // frame, so they are not advanced twice in the frame that started them.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        std::shared_ptr<TaskState> state = tasks_[i];
        if (!state->Alive() || state->running || state->waitFrame >= frame) continue;
        if (state->wait == TaskWait::Seconds) {
            state->waited += deltaTime;
            if (state->waited < state->duration) continue;
        } else if (state->wait != TaskWait::NextFrame) {
            continue;
        }
        Advance(*state);
    }
    Sweep();
}

void TaskScheduler::Sweep() {
    // A task stopped through its handle is flagged but not yet unlisted.
    for (auto& state : tasks_) {
        if (!state->Alive() && !state->running) {
            if (state->root.Valid()) Release(*state);
            sweepNeeded_ = true;
        }
    }
    if (!sweepNeeded_) return;
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const std::shared_ptr<TaskState>& s) { return !s->root.Valid() && !s->running; }),
                 tasks_.end());
    sweepNeeded_ = false;
}

std::size_t TaskScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const std::shared_ptr<TaskState>& s) { return s->Alive(); }));
}

}  // namespace Platform
