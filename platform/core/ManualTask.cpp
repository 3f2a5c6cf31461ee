/*
 * Runs one task outside the scheduler on a private frame counter, kept on the heap like the state
 * so that moving the object leaves the pointers between them valid.
 */
#include "platform/core/ManualTask.h"

namespace Platform {

ManualTask::ManualTask(Task task) : state_(std::make_unique<TaskState>()), frame_(std::make_unique<std::int64_t>(0)) {
    state_->currentFrame = frame_.get();
    state_->root = std::move(task);
    if (state_->root.Valid()) {
        state_->root.handle_.promise().state = state_.get();
        state_->leaf = state_->root.handle_;
    }
}

bool ManualTask::Step() {
    if (Done()) return false;
    ++*frame_;
    state_->running = true;
    state_->Resume();
    state_->running = false;
    return !Done();
}

}  // namespace Platform
