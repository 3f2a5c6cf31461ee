#include "platform/core/Task.h"

#include "platform/core/TaskScheduler.h"

namespace Platform {

void Task::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    // The routine that awaited this one goes on in the same advance, so a
    // routine that ends without waiting costs its caller no frame. (Only the
    // scheduler and ManualTask resume tasks, and both give them a state.)
    if (promise.continuation && promise.state) promise.state->HandOver(promise.continuation);
}

void Task::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->HandOver(handle_);
}

void NextFrame::await_suspend(Task::Handle h) const noexcept {
    TaskState* state = h.promise().state;
    if (!state) return;
    state->leaf = h;
    state->wait = TaskWait::NextFrame;
    state->waitFrame = *state->currentFrame;
}

void Seconds::await_suspend(Task::Handle h) const noexcept {
    TaskState* state = h.promise().state;
    if (!state) return;
    state->leaf = h;
    state->wait = TaskWait::Seconds;
    state->waited = 0.0;
    state->duration = static_cast<double>(seconds);
    state->waitFrame = *state->currentFrame;
}

bool TaskHandle::IsRunning() const {
    const auto state = state_.lock();
    return state && state->Alive();
}

void TaskHandle::Stop() {
    const auto state = state_.lock();
    if (!state) return;
    // The scheduler is reached through the state's owner; stopping only needs
    // the flag and, when not executing, the frame released.
    state->stopped = true;
    if (!state->running) state->root = Task();
}

}  // namespace Platform
