#pragma once
// A bounded queue between exactly one producer thread and one consumer
// thread, without locks: the main thread pushes mixer commands, the audio
// thread pops them. Push fails (returns false) when the queue is full rather
// than waiting, so the main thread's frame never blocks on the audio side.

#include <atomic>
#include <cstddef>
#include <vector>

namespace Platform {

template <typename T>
class SpscQueue {
public:
    // Holds up to capacity items (one slot of the ring stays free).
    explicit SpscQueue(std::size_t capacity) : slots_(capacity + 1) {}
    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    // Producer side.
    bool Push(const T& item) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t next = Next(tail);
        if (next == head_.load(std::memory_order_acquire)) return false;
        slots_[tail] = item;
        tail_.store(next, std::memory_order_release);
        return true;
    }

    // Consumer side.
    bool Pop(T& out) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        out = slots_[head];
        head_.store(Next(head), std::memory_order_release);
        return true;
    }

    std::size_t capacity() const { return slots_.size() - 1; }

private:
    std::size_t Next(std::size_t i) const { return i + 1 == slots_.size() ? 0 : i + 1; }

    std::vector<T> slots_;
    // Apart, so the two threads do not fight over one cache line.
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace Platform
