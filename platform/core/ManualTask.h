#pragma once
// A task advanced by hand instead of by the scheduler: each Step runs it from
// its start or its last wait to its next wait. A coordinator uses it to move
// several routines forward together, in the same frames and in a fixed order.
// Waits for seconds are not measured here: every step is one advance.

#include "platform/core/Task.h"
#include "platform/core/TaskScheduler.h"

#include <cstdint>
#include <memory>

namespace Platform {

class ManualTask {
public:
    explicit ManualTask(Task task);
    ManualTask(ManualTask&&) noexcept = default;
    ManualTask& operator=(ManualTask&&) noexcept = default;

    // Advances once; returns whether the task is still unfinished.
    bool Step();
    bool Done() const { return state_->root.Done(); }

private:
    std::unique_ptr<TaskState> state_;
    std::unique_ptr<std::int64_t> frame_;
};

}  // namespace Platform
