#pragma once
// A fixed-capacity, lock-free queue between exactly one producer thread and one consumer thread.
//
// `tryPush` is called only by the producer, `tryPop` only by the consumer; neither ever waits or
// allocates. A push into a full queue fails and leaves the queue as it was: the producer decides
// what an overflow means (the mixer's producer counts it and sends the state again next frame).
// Elements are copied in and out, so they must be trivially copyable.
#include <array>
#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>

namespace precinct {

template <class T, std::size_t Capacity>
class SpscQueue {
    static_assert(std::is_trivially_copyable_v<T>, "elements cross threads by plain copy");
    static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "capacity is a power of two");

public:
    static constexpr std::size_t kCapacity = Capacity;

    // Producer only. False, changing nothing, when the queue is full.
    bool tryPush(const T& value) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
        slots_[tail & (Capacity - 1)] = value;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer only. False when the queue is empty.
    bool tryPop(T& out) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        out = slots_[head & (Capacity - 1)];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Either thread; a snapshot that may be stale by the time it is read.
    std::size_t size() const {
        // Head first: the tail read after it can only be further on, so the difference never wraps.
        const std::size_t head = head_.load(std::memory_order_acquire);
        return tail_.load(std::memory_order_acquire) - head;
    }

private:
    // The two indices live on separate cache lines so the threads do not contend for one line.
    static constexpr std::size_t kLine = 64;
    alignas(kLine) std::atomic<std::size_t> head_{0};  // next slot to pop; written by the consumer
    alignas(kLine) std::atomic<std::size_t> tail_{0};  // next slot to fill; written by the producer
    alignas(kLine) std::array<T, Capacity> slots_{};
};

}  // namespace precinct
