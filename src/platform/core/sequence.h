#pragma once
// Timed sequences as C++20 coroutines. A component starts one with `StartSequence(Run())` where
// `Sequence Run()` uses `co_await Wait{seconds}` (game time) and `co_await NextFrame()`. The world
// resumes each sequence once per frame after its wait has elapsed; a sequence ends without its
// remaining steps when its owner is destroyed or its object is deactivated.

#include <cstddef>
#include <exception>
#include <utility>

// The web build's older standard library keeps the coroutine types in std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif

namespace engine {

class Sequence {
public:
    struct promise_type {
        float waitSeconds = 0;  // asked for by the last suspension, made into the two below
        double wakeTime = 0;    // game time at which the sequence may go on
        int wakeFrame = 0;      // and the first frame in which it may

        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // A finished sequence's frame is kept for the next sequence of its size, so that the
        // sequences started again and again in play (a townsperson's pause) allocate nothing.
        // A coroutine frame is always freed with its size, so there is no unsized delete.
        // NOLINTNEXTLINE(misc-new-delete-overloads,cert-dcl54-cpp)
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    /// Hands the coroutine over to its runner.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Suspends the sequence for `seconds` of game time (at least until the next frame).
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
    void await_resume() const noexcept {}
};

/// Suspends the sequence until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().waitSeconds = 0; }
    void await_resume() const noexcept {}
};

}  // namespace engine
