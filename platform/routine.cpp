/*
 * Runs timed coroutines on behalf of components. start takes over a coroutine's frame, files it in
 * a slot and runs the first step at once; a co_await on a RoutineWait then records in that slot
 * what the routine is waiting for. resumeDue goes through the routines in start order and resumes
 * those whose wait is over. When a routine ends or is stopped, its slot is freed under a new
 * generation, which makes old handles stale. The static current_ pointer lets an awaiter find the
 * scheduler running its step.
 */
#include "platform/routine.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <new>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/time.h"

namespace precinct {
namespace {

// Coroutine frames are recycled by size class so that routines started during play reuse memory.
class FramePool {
public:
    static FramePool& instance() {
        static FramePool pool;
        return pool;
    }
    // A free block keeps the pointer to the next one in its own first bytes. With an empty list a
    // block of the full class size is allocated, so it also fits later requests of that class.
    void* take(std::size_t size) {
        int c = sizeClass(size);
        if (c < 0) return ::operator new(size);
        if (void* p = free_[c]) {
            free_[c] = *static_cast<void**>(p);
            return p;
        }
        return ::operator new(classSize(c));
    }
    void give(void* p, std::size_t size) {
        int c = sizeClass(size);
        if (c < 0) {
            ::operator delete(p);
            return;
        }
        *static_cast<void**>(p) = free_[c];
        free_[c] = p;
    }

private:
    static constexpr int kClasses = 8;  // 64 bytes to 8 KiB
    static std::size_t classSize(int c) { return std::size_t{64} << c; }
    // Picks the smallest class that fits: 200 bytes passes over 64 and 128 and gets class 2, a
    // 256-byte block. Above 8192 bytes the result is -1 and the pool is bypassed.
    static int sizeClass(std::size_t size) {
        for (int c = 0; c < kClasses; ++c)
            if (size <= classSize(c)) return c;
        return -1;
    }
    std::array<void*, kClasses> free_{};
};

}  // namespace

void Routine::promise_type::unhandled_exception() {
    logError("a routine threw; routines must not throw");
    std::terminate();
}

void* Routine::promise_type::operator new(std::size_t size) {
    return FramePool::instance().take(size);
}
void Routine::promise_type::operator delete(void* p, std::size_t size) {
    FramePool::instance().give(p, size);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.release();
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void RoutineWait::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineScheduler* s = RoutineScheduler::current()) s->suspendWith(h.promise().slot, *this);
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& s : slots_)
        if (s.live) s.handle.destroy();
}

std::uint32_t RoutineScheduler::allocate() {
    std::uint32_t index;
    if (freeHead_ != UINT32_MAX) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    return index;
}

RoutineHandle RoutineScheduler::start(Component& owner, std::string_view name, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (owner.pendingDestroy() || !owner.object().activeInHierarchy()) {
        logWarning("a routine was not started because its object is inactive or destroyed");
        h.destroy();
        return {};
    }
    // Replaces this owner's earlier routine of the same name. It comes before the slot is taken
    // because ending a routine runs destructors that may grow slots_, and s below refers into it.
    if (!name.empty()) stopNamed(owner, name);

    std::uint32_t index = allocate();
    Slot& s = slots_[index];
    s.handle = h;
    s.owner = &owner;
    s.live = true;
    s.running = false;
    s.killed = false;
    s.wait = WaitKind::None;
    s.nameLength = static_cast<std::uint8_t>(std::min(name.size(), kNameCapacity));
    if (s.nameLength > 0) std::memcpy(s.name, name.data(), s.nameLength);
    h.promise().slot = index;
    RoutineHandle handle{index, s.generation};
    order_.push_back(handle);
    ++live_;
    ++owner.routineCount_;
    // Slot, order entry and counts must be complete here: the first step runs inside this call and
    // may already end the routine, so the returned handle can be stale.
    resume(index);
    return handle;
}

void RoutineScheduler::suspendWith(std::uint32_t index, const RoutineWait& wait) {
    if (index >= slots_.size()) return;
    Slot& s = slots_[index];
    s.wait = wait.kind;
    // due wants a later frame than this one, so even a wait of 0 seconds skips the current frame.
    // With waitSeconds(0.5) at now() 10.0, wakeAt is 10.5: a frame at 10.4 passes, one at 10.6
    // resumes.
    s.suspendFrame = time_.frameCount();
    s.other = wait.other;
    switch (wait.kind) {
        case WaitKind::Scaled:
            s.wakeAt = time_.now() + wait.seconds;
            break;
        case WaitKind::Unscaled:
            s.wakeAt = time_.unscaledNow() + wait.seconds;
            break;
        default:
            s.wakeAt = 0;
            break;
    }
}

void RoutineScheduler::resume(std::uint32_t index) {
    Routine::Handle h = slots_[index].handle;
    slots_[index].running = true;
    slots_[index].wait = WaitKind::None;
    // Steps nest when a routine starts another, so the outer pointer is put back afterwards.
    RoutineScheduler* previous = current_;
    current_ = this;
    h.resume();
    current_ = previous;
    // The step may have started routines, which can move the slot storage: index again.
    Slot& s = slots_[index];
    s.running = false;
    if (h.done() || s.killed) finish(index);
}

void RoutineScheduler::finish(std::uint32_t index) {
    Slot& s = slots_[index];
    Routine::Handle h = s.handle;
    Component* owner = s.owner;
    // The slot is emptied and freed before the frame goes, so a destructor that calls back in
    // finds this routine already ended.
    s.handle = {};
    s.owner = nullptr;
    s.live = false;
    // Zero is skipped because it marks an empty handle.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = freeHead_;
    freeHead_ = index;
    --live_;
    orderDirty_ = true;
    if (owner) --owner->routineCount_;
    // Destroying the frame runs the routine's local destructors, which may stop other routines.
    h.destroy();
}

// A killed routine counts as ended even while its last step is still executing.
bool RoutineScheduler::running(RoutineHandle handle) const {
    return handle.generation != 0 && handle.index < slots_.size() && slots_[handle.index].live &&
           slots_[handle.index].generation == handle.generation && !slots_[handle.index].killed;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (!running(handle)) return;
    Slot& s = slots_[handle.index];
    if (s.running) {
        s.killed = true;  // ends when its current step suspends
    } else {
        finish(handle.index);
    }
}

void RoutineScheduler::stopNamed(const Component& owner, std::string_view name) {
    if (owner.routineCount_ == 0) return;
    // Walks by index because stopping can run destructors that start routines and grow order_.
    // Ended entries stay until resumeDue sweeps them, and running filters them out.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        RoutineHandle h = order_[i];
        if (running(h) && slots_[h.index].owner == &owner && nameOf(slots_[h.index]) == name) stop(h);
    }
}

void RoutineScheduler::stopAll(const Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        RoutineHandle h = order_[i];
        if (running(h) && slots_[h.index].owner == &owner) stop(h);
    }
}

bool RoutineScheduler::runningNamed(const Component& owner, std::string_view name) const {
    if (owner.routineCount_ == 0) return false;
    for (RoutineHandle h : order_)
        if (running(h) && slots_[h.index].owner == &owner && nameOf(slots_[h.index]) == name) return true;
    return false;
}

bool RoutineScheduler::due(const Slot& s) const {
    if (s.running || s.suspendFrame >= time_.frameCount()) return false;
    switch (s.wait) {
        case WaitKind::Scaled:
            return time_.timeScale() > 0 && time_.now() >= s.wakeAt;
        case WaitKind::Unscaled:
            return time_.unscaledNow() >= s.wakeAt;
        case WaitKind::Frame:
            return time_.timeScale() > 0;
        case WaitKind::Routine:
            return time_.timeScale() > 0 && !running(s.other);
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::resumeDue() {
    // Routines started during this pass have already run their first step, so the fixed count
    // leaves them out. Erasing waits until after the loop to keep the indices steady.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineHandle h = order_[i];
        if (running(h) && due(slots_[h.index])) resume(h.index);
    }
    if (orderDirty_) {
        std::erase_if(order_, [this](RoutineHandle h) { return !running(h); });
        orderDirty_ = false;
    }
}

}  // namespace precinct
