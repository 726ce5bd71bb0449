#pragma once
// Timed sequences as C++20 coroutines. A member that returns Routine may wait:
//   co_await wait_seconds(2);     // scaled game time; stands still while the time scale is 0
//   co_await wait_realtime(1);    // real time; runs on during a pause
//   co_await next_frame();        // resumes in the next frame (as does a wait of 0 seconds)
//   co_await end_of_frame();      // resumes at the end of this frame, after the GUI pass (the
//                                 // desktop window draws once the frame has returned)
// Starting a routine runs it at once up to its first wait. It belongs to the component that
// started it and ends when that component's object is deactivated or destroyed, or at a scene
// load. Disabling the component alone does not stop it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/id_pool.h"

namespace platform {

class Component;
class Log;
struct Time;
class RoutineScheduler;

using RoutineId = PoolId;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

enum class WaitKind : uint8_t { Scaled, Real, NextFrame, EndOfFrame };

struct RoutineWait {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline RoutineWait wait_seconds(double s) {
    return {s > 0 ? WaitKind::Scaled : WaitKind::NextFrame, s};
}
inline RoutineWait wait_realtime(double s) { return {s > 0 ? WaitKind::Real : WaitKind::NextFrame, s}; }
inline RoutineWait next_frame() { return {WaitKind::NextFrame, 0}; }
inline RoutineWait end_of_frame() { return {WaitKind::EndOfFrame, 0}; }

// Runs every routine of one world. Waiting routines sit in two time-ordered heaps and two frame
// lists; stale entries of stopped routines are skipped by their generation, so stopping is O(1)
// and nothing allocates per frame once the containers have grown.
class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns an empty id when it already finished.
    RoutineId start(Routine routine, Component& owner, std::string_view name = {});
    void stop(RoutineId id);
    void stop_named(const Component& owner, std::string_view name);
    void stop_owned_by(Component& owner);
    void stop_all();
    bool is_running(RoutineId id) const;
    std::size_t count() const { return live_; }

    // Frame step: routines due on scaled or real time, and those waiting for this frame.
    void resume_due();
    void resume_end_of_frame();

private:
    friend struct RoutineWait;
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::string name;
        bool running = false;
        bool stop_requested = false;
    };
    struct Timed {
        double wake;
        uint64_t order;  // keeps routines due in the same frame in the order they began waiting
        RoutineId id;
    };
    struct FrameWait {
        RoutineId id;
        uint64_t frame;  // the frame in which the wait began
    };
    struct Later {
        bool operator()(const Timed& a, const Timed& b) const {
            return a.wake != b.wake ? a.wake > b.wake : a.order > b.order;
        }
    };

    void suspend(uint32_t slot, WaitKind kind, double seconds);
    void resume(RoutineId id);
    void finish(uint32_t slot);
    bool alive(RoutineId id) const;
    void resume_heap(std::vector<Timed>& heap, double now);
    void resume_next_frame();

    const Time& time_;
    Log& log_;
    IdPool<Slot> slots_;
    std::vector<Timed> scaled_, real_;
    std::vector<FrameWait> next_frame_, next_frame_spare_;
    std::vector<RoutineId> end_of_frame_, end_of_frame_spare_;
    uint64_t order_ = 0;
    std::size_t live_ = 0;
};

}  // namespace platform
