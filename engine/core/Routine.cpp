#include "engine/core/Routine.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Waits on the same frame they began never end: every suspension lasts a frame at least.
// The small slack makes "3 s at 60 frames a second" end on frame 180, not 181, despite the
// rounding of adding 1/60 up.
constexpr double timeSlack = 1e-9;
}  // namespace

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        // Hand control straight back to the routine that awaited this one.
        auto parent = Handle::from_address(p.parent.address());
        parent.promise().child = {};
        parent.promise().wait = {};
        return p.parent;
    }
    return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& pp = parent.promise();
    pp.child = child;
    pp.wait = {};
    pp.wait.kind = Wait::Kind::Child;
    child.promise().parent = parent;
    child.promise().time = pp.time;
    // The nested routine's first step runs at once, like any routine's.
    return child;
}

void Routine::WaitAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    p.wait = std::move(wait);
    if (p.time) {
        p.wait.frame = p.time->frameCount;
        if (p.wait.kind == Wait::Kind::GameSeconds) p.wait.until += p.time->time;
        if (p.wait.kind == Wait::Kind::RealSeconds) p.wait.until += p.time->realtimeSinceStartup;
    }
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Exception("routine stopped by an unknown exception");
    }
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    Wait wait;
    wait.kind = Wait::Kind::GameSeconds;
    wait.until = w.seconds;
    return {std::move(wait)};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    Wait wait;
    wait.kind = Wait::Kind::RealSeconds;
    wait.until = w.seconds;
    return {std::move(wait)};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    Wait wait;
    wait.kind = Wait::Kind::NextFrame;
    return {std::move(wait)};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    Wait wait;
    wait.kind = Wait::Kind::Until;
    wait.condition = std::move(w.condition);
    return {std::move(wait)};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    Wait wait;
    wait.kind = Wait::Kind::While;
    wait.condition = std::move(w.condition);
    return {std::move(wait)};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    // The nested frame stays owned by the Routine temporary in the awaiting frame, so stopping
    // the outer routine destroys the inner one too.
    return {nested.handle};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine& nested) {
    return {nested.handle};
}

bool Routine::IsReady(Handle root, const Time& time) {
    Handle leaf = root;
    while (leaf.promise().child) leaf = leaf.promise().child;
    const Wait& w = leaf.promise().wait;
    if (w.kind == Wait::Kind::None) return true;
    if (time.frameCount <= w.frame) return false;
    switch (w.kind) {
        case Wait::Kind::NextFrame: return true;
        case Wait::Kind::GameSeconds: return time.time + timeSlack >= w.until;
        case Wait::Kind::RealSeconds: return time.realtimeSinceStartup + timeSlack >= w.until;
        case Wait::Kind::Until: return !w.condition || w.condition();
        case Wait::Kind::While: return !w.condition || !w.condition();
        case Wait::Kind::Child: return false;
        case Wait::Kind::None: return true;
    }
    return true;
}

void Routine::ResumeLeaf(Handle root) {
    Handle leaf = root;
    while (leaf.promise().child) leaf = leaf.promise().child;
    leaf.promise().wait = {};
    leaf.resume();
}

}  // namespace engine
