#pragma once
// Resumable routines: C++20 coroutines owned by a component and resumed by the scene once a
// frame, after Update and before LateUpdate, in start order.
//
//   Routine Blink(GameObject& o) {
//       while (true) {
//           o.SetActive(!o.activeSelf());
//           co_await WaitForSeconds{0.5f};   // game time: stands still while timeScale is 0
//       }
//   }
//   StartRoutine(Blink(icon));               // the first step runs at once
//
// Every wait that suspends lasts at least until the next frame, so a loop that waits on a
// condition that is already true still yields once a frame instead of spinning.
// A routine never outlives its owner: deactivating or destroying the owner's object stops it.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Coro.h"

namespace engine {

struct Time;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct Wait {
        enum class Kind { None, NextFrame, GameSeconds, RealSeconds, Until, While, Child };
        Kind kind = Kind::None;
        uint64_t frame = 0;  // the frame the wait began in
        double until = 0;
        std::function<bool()> condition;
    };

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct ChildAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() noexcept {}
    };

    struct WaitAwaiter {
        Wait wait;
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        const Time* time = nullptr;
        Wait wait;
        Handle child;                    // the nested routine this one awaits, if any
        coro::coroutine_handle<> parent;  // who awaits this one, if nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);
        ChildAwaiter await_transform(Routine&& nested);
        ChildAwaiter await_transform(Routine& nested);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }

    // For the scheduler: hand over the coroutine frame.
    Handle Release() { return std::exchange(handle, {}); }

    // True when the innermost awaited wait is over at this time.
    static bool IsReady(Handle root, const Time& time);
    // Resumes the innermost routine of the chain.
    static void ResumeLeaf(Handle root);

private:
    explicit Routine(Handle h) : handle(h) {}
    void Destroy() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

}  // namespace engine
