#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/compat/Coroutine.h"

namespace engine {

/// Identifies a started routine so it can be stopped; 0 is none.
using RoutineId = uint32_t;

/// Waits a number of frames (at least one).
struct WaitFrames {
    int frames = 1;
};
/// Waits seconds of game time (stands still while the game-time scale is 0).
struct WaitSeconds {
    float seconds = 0.0f;
};
/// Waits seconds of real time (runs on while the game is paused).
struct WaitRealtime {
    float seconds = 0.0f;
};
/// Waits until a condition holds, tested once per frame.
struct WaitUntil {
    std::function<bool()> predicate;
};

/// A waiting routine: a C++20 coroutine owned by a component and resumed by the engine once per
/// frame after Update. Write it as a member function returning Routine and co_await the waits.
class Routine {
public:
    enum class WaitKind { None, Frames, Seconds, Realtime, Until };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        int64_t targetFrame = 0;
        float remaining = 0.0f;
        int64_t startFrame = 0;
        std::function<bool()> predicate;

        Routine get_return_object() { return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }

        coro::suspend_always await_transform(WaitFrames w);
        coro::suspend_always await_transform(WaitSeconds w);
        coro::suspend_always await_transform(WaitRealtime w);
        coro::suspend_always await_transform(WaitUntil w);
    };
    using Handle = coro::coroutine_handle<promise_type>;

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

    /// Gives up ownership of the coroutine (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_{};
};

}  // namespace engine
