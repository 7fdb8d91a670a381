// Waiting routines: C++20 coroutines owned by a component. `co_await Wait(s)` waits scaled
// game time, `co_await WaitUnscaled(s)` real frame time, `co_await NextFrame()` one frame.
// Start one with Component::StartRoutine; the engine resumes them after Update.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace eng {

enum class WaitKind { None, Scaled, Unscaled, Frame };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;         // scaled or unscaled time to resume at
    std::int64_t frame = 0;  // frame in which a NextFrame wait began
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Identifies a started routine for StopRoutine; 0 means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
double ScaledNow();
double UnscaledNow();
std::int64_t FrameNow();
}  // namespace detail

struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = state; }
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time: held while the time scale is 0.
inline WaitAwaiter Wait(double seconds) { return {{WaitKind::Scaled, detail::ScaledNow() + seconds, 0}}; }
// Waits `seconds` of frame time whatever the time scale.
inline WaitAwaiter WaitUnscaled(double seconds) {
    return {{WaitKind::Unscaled, detail::UnscaledNow() + seconds, 0}};
}
// Resumes in the next frame's routine pass.
inline WaitAwaiter NextFrame() { return {{WaitKind::Frame, 0, detail::FrameNow()}}; }

}  // namespace eng
