#pragma once
// Cooperative tasks as coroutines.
//
//   Task Blink() {
//       SetEyes(false);
//       co_await Seconds{0.1f};
//       SetEyes(true);
//   }
//   blinkTask = StartCoroutine(Blink());
//
// Starting a task runs it at once, inside the call, up to its first wait. After
// that the engine resumes it once per frame (NextFrame) or on the first frame at
// which the frame time added up since the wait reaches the seconds asked for.
// `co_await Other()` runs another routine to its end within the caller's frames;
// a routine that ends without waiting costs no frame.
//
// Control passes between a routine and the one it awaits through the task's
// advance (TaskState::Resume), never by one coroutine resuming another: that
// would be a tail call, which older browsers' WebAssembly cannot make, and
// without it every awaited routine that ends at once would deepen the stack.

#include "platform/core/Coroutine.h"

#include <exception>
#include <memory>
#include <utility>

namespace Platform {

struct TaskState;

class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskState* state = nullptr;             // the running task this frame belongs to
        coro::coroutine_handle<> continuation;  // the routine waiting for this one to end

        Task get_return_object() noexcept { return Task(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        // Game code does not throw; an escaping exception is a programming error.
        void unhandled_exception() const noexcept { std::terminate(); }
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Awaiting a task runs it to its end as part of the awaiting task.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class TaskScheduler;
    friend class ManualTask;
    explicit Task(Handle h) : handle_(h) {}
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Wait until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Wait until the frame time added up from the next frame on reaches `seconds`.
struct Seconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// A reference to a started task. Empty when no task was started through it;
// it does not keep the task alive, and a finished or stopped task reads as not
// running.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<TaskState> state) : state_(std::move(state)), everSet_(true) {}

    bool IsRunning() const;
    // True once a task was started through this handle, until Reset: the game
    // clears its handles itself when a task of a kind ends.
    explicit operator bool() const { return everSet_; }
    void Stop();
    void Reset() {
        state_.reset();
        everSet_ = false;
    }
    bool operator==(const TaskHandle& other) const {
        return !state_.owner_before(other.state_) && !other.state_.owner_before(state_);
    }

private:
    friend class TaskScheduler;
    std::weak_ptr<TaskState> state_;
    bool everSet_ = false;
};

}  // namespace Platform
