#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace hh {

// What a routine waits for. Waits are plain values: shared, immutable ones are fine.
struct Wait {
    enum class Kind { NextFrame, Seconds, SecondsRealtime, FixedUpdate, EndOfFrame, Until };
    Kind kind = Kind::NextFrame;
    float seconds = 0;
    std::function<bool()> until;
};

// Game time: slowed and stopped by the time scale.
inline Wait WaitForSeconds(float seconds) {
    return {Wait::Kind::Seconds, seconds, {}};
}
// Real time: not affected by the time scale.
inline Wait WaitForSecondsRealtime(float seconds) {
    return {Wait::Kind::SecondsRealtime, seconds, {}};
}
inline Wait NextFrame() {
    return {Wait::Kind::NextFrame, 0, {}};
}
// Until just after the next physics step.
inline Wait WaitForFixedUpdate() {
    return {Wait::Kind::FixedUpdate, 0, {}};
}
// Until the end of the current frame, after rendering.
inline Wait WaitForEndOfFrame() {
    return {Wait::Kind::EndOfFrame, 0, {}};
}
// Checked each frame after Update.
inline Wait WaitUntil(std::function<bool()> predicate) {
    return {Wait::Kind::Until, 0, std::move(predicate)};
}

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// A timed routine: a coroutine started with Behaviour::StartCoroutine and owned by that behaviour.
// Its arguments are Refs or values, never raw pointers: it may resume after they are gone.
class Routine {
public:
    struct promise_type {
        Wait wait;
        uint64_t waitingForChild = 0;
        uint64_t id = 0;
        std::exception_ptr failure;

        // Frames come from a pool that keeps what finished routines free, so a routine started in
        // steady play allocates nothing once one of its size has run.
        static void* operator new(size_t size);
        static void operator delete(void* frame, size_t size);

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        std::suspend_always await_transform(Wait next) {
            wait = std::move(next);
            return {};
        }
        // Waiting on another routine starts it under the same owner and resumes here when it ends.
        struct ChildAwaiter {
            std::coroutine_handle<promise_type> child;
            explicit ChildAwaiter(std::coroutine_handle<promise_type> started) : child(started) {}
            ChildAwaiter(ChildAwaiter&& other) noexcept : child(std::exchange(other.child, {})) {}
            ChildAwaiter(const ChildAwaiter&) = delete;
            ~ChildAwaiter() {
                if (child) child.destroy();
            }
            bool await_ready() const noexcept { return false; }
            bool await_suspend(std::coroutine_handle<promise_type> parent);
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& child);
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle h) : handle(h) {}
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter(child.Release());
}

}  // namespace hh
