#pragma once
// Runs the tasks of all components: starts them, resumes them once per frame or
// after their wait, stops them one by one or all of a component.

#include "platform/core/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Component;

enum class TaskWait { None, NextFrame, Seconds };

struct TaskState {
    Task root;
    Component* owner = nullptr;
    coro::coroutine_handle<> leaf;  // the innermost routine, resumed on the next advance
    coro::coroutine_handle<> next;  // the routine control passes to before this advance returns
    TaskWait wait = TaskWait::None;
    double waited = 0.0;
    double duration = 0.0;
    std::int64_t waitFrame = 0;  // the frame the task suspended in; it is never resumed in that frame
    bool running = false;
    bool stopped = false;
    std::int64_t* currentFrame = nullptr;

    bool Alive() const { return !stopped && !root.Done(); }

    // Control passes to `routine` (one awaited, or the caller of one that
    // ended) once the routine running now has suspended.
    void HandOver(coro::coroutine_handle<> routine) {
        leaf = routine;
        next = routine;
    }
    // One advance: resumes the innermost routine and every routine control
    // passes to after it, until one waits or the task ends. The stack stays
    // one resume deep however many routines hand over.
    void Resume();
};

class TaskScheduler {
public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    TaskHandle Start(Component* owner, Task task);
    void Stop(const std::shared_ptr<TaskState>& state);
    void StopAll(const Component* owner);

    // Called as a frame begins, before any handler can start a task in it.
    void BeginFrame(std::int64_t frame) { frame_ = frame; }
    // Resumes every task whose wait is over; called once per frame.
    void AdvanceAll(double deltaTime);

    std::int64_t frame() const { return frame_; }
    std::size_t RunningCount() const;

private:
    void Advance(TaskState& state);
    void Release(TaskState& state);
    void Sweep();

    std::vector<std::shared_ptr<TaskState>> tasks_;
    std::int64_t frame_ = 0;
    bool sweepNeeded_ = false;
};

}  // namespace Platform
