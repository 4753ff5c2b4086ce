#pragma once
// Timed routines: C++20 coroutines owned by the component that starts them.
//
//   Routine Door::open() {
//       co_await waitSeconds(0.5f);   // game time: stops while the time scale is 0
//       co_await nextFrame();
//       co_await waitUnscaled(1.0f);  // real time: runs on at time scale 0 (menus, kits)
//       co_await waitFor(other);      // until another routine ends
//   }
//   startRoutine("Open", open());
//
// Write routines as member functions or as free functions taking their arguments by value; a
// capturing lambda coroutine would outlive its captures. Coroutine frames come from a recycling
// pool, so starting routines in steady play does not allocate once warm.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace precinct {

class Component;
class Time;

struct RoutineHandle {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
    explicit operator bool() const { return generation != 0; }
};

class Routine {
public:
    struct promise_type {
        std::uint32_t slot = UINT32_MAX;  // the scheduler's record of this routine, once started

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.release()) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

enum class WaitKind : std::uint8_t { None, Scaled, Unscaled, Frame, Routine };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    RoutineHandle other;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Game-time wait: resumes on the first frame at least `seconds` of scaled time later (never the same
// frame). Nothing resumes while the time scale is 0.
inline RoutineWait waitSeconds(double seconds) {
    return {WaitKind::Scaled, seconds, {}};
}
// Real-time wait, for what must run while the game is paused.
inline RoutineWait waitUnscaled(double seconds) {
    return {WaitKind::Unscaled, seconds, {}};
}
// Resumes in the routine pass of the next frame whose time scale is above 0.
inline RoutineWait nextFrame() {
    return {WaitKind::Frame, 0, {}};
}
// Resumes once `other` has ended: in the same routine pass when `other` ends earlier in that pass,
// otherwise in the next frame's pass (the next frame when it had already ended).
inline RoutineWait waitFor(RoutineHandle other) {
    return {WaitKind::Routine, 0, other};
}

// Runs the routines of every component. One per engine; the engine resumes due routines once per
// frame, after the frame calls.
class RoutineScheduler {
public:
    static constexpr std::size_t kNameCapacity = 39;

    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineHandle start(Component& owner, std::string_view name, Routine routine);
    void stop(RoutineHandle handle);
    void stopNamed(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);
    bool running(RoutineHandle handle) const;
    bool runningNamed(const Component& owner, std::string_view name) const;
    std::size_t runningCount() const { return live_; }

    // Resumes every routine whose wait is over, in start order.
    void resumeDue();

    // The scheduler of the routine whose step is running, for awaiters.
    static RoutineScheduler* current() { return current_; }
    void suspendWith(std::uint32_t slot, const RoutineWait& wait);

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = UINT32_MAX;
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;
        std::uint64_t suspendFrame = 0;
        RoutineHandle other;
        char name[kNameCapacity + 1] = {};
        std::uint8_t nameLength = 0;
        bool live = false;
        bool running = false;
        bool killed = false;
    };

    std::uint32_t allocate();
    void resume(std::uint32_t index);
    void finish(std::uint32_t index);
    bool due(const Slot& s) const;
    static std::string_view nameOf(const Slot& s) { return {s.name, s.nameLength}; }

    const Time& time_;
    std::vector<Slot> slots_;
    std::vector<RoutineHandle> order_;  // live routines in start order
    std::uint32_t freeHead_ = UINT32_MAX;
    std::size_t live_ = 0;
    bool orderDirty_ = false;
    static inline RoutineScheduler* current_ = nullptr;
};

}  // namespace precinct
