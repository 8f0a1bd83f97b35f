/*
 * Steps coroutines frame by frame and checks when they resume and what ends them. Fixture supplies
 * a component that owns the routines; StartRoutine runs a routine up to its first wait, and later
 * frames carry it on. Short routines write to vectors or flags that belong to the test, so the
 * position reached can be read between frames. Time is the step handed to the engine, which makes
 * the frame counts exact.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;
using enginetest::Harness;

namespace {

struct Owner : Component {};

struct Fixture {
    Scene& scene() { return h.scene(); }
    Owner* owner = nullptr;
    GameObject* object = nullptr;
    Harness h{[this](Scene& s) {
        object = &s.CreateObject("O");
        owner = &object->AddComponent<Owner>();
    }};
    // The build fills `owner` and `object` in this first frame, so a test can start routines right
    // away.
    Fixture() { h.Frames(1); }
};

// The coroutine keeps the reference, not a copy of the vector, so `out` must be alive whenever the
// routine resumes.
Routine Steps(std::vector<int>& out) {
    out.push_back(1);
    co_await NextFrame{};
    out.push_back(2);
    co_await NextFrame{};
    out.push_back(3);
}

Routine WaitGame(float s, bool& done) {
    co_await WaitForSeconds{s};
    done = true;
}

Routine WaitReal(float s, bool& done) {
    co_await WaitForSecondsRealtime{s};
    done = true;
}

Routine Inner(std::vector<int>& out) {
    out.push_back(10);
    co_await NextFrame{};
    out.push_back(11);
}

Routine Outer(std::vector<int>& out) {
    out.push_back(1);
    co_await Inner(out);
    out.push_back(2);
}

}  // namespace

TEST(Routines, FirstStepRunsAtOnceThenOneStepAFrame) {
    Fixture f;
    std::vector<int> out;
    RoutineId id = f.owner->StartRoutine(Steps(out));
    // Zero is the id of a routine that was refused, as for an inactive owner.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(out, (std::vector<int>{1}));
    f.h.Frames(1);
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    f.h.Frames(5);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f.scene().RunningRoutineCount(), 0u);
}

TEST(Routines, GameTimeWaitEndsOnItsFrameAndStandsStillAtTimeScaleZero) {
    Fixture f;
    bool done = false;
    f.owner->StartRoutine(WaitGame(3.0f, done));
    // 3 seconds are 180 frames, so 179 leave one to go. The 600 frames at time scale 0 add
    // nothing, and the single frame after them completes the wait.
    f.h.Frames(179);
    EXPECT_FALSE(done);
    f.h.engine.time().timeScale = 0;
    f.h.Frames(600);
    EXPECT_FALSE(done);
    f.h.engine.time().timeScale = 1;
    f.h.Frames(1);
    EXPECT_TRUE(done);
}

TEST(Routines, RealTimeWaitIgnoresTimeScale) {
    Fixture f;
    bool done = false;
    f.h.engine.time().timeScale = 0;
    f.owner->StartRoutine(WaitReal(0.5f, done));
    // Half a second is 30 frames, and the wait ends on the 30th although game time stands still.
    // Real time here also advances by the step passed in, not by the machine's clock.
    f.h.Frames(29);
    EXPECT_FALSE(done);
    f.h.Frames(1);
    EXPECT_TRUE(done);
}

TEST(Routines, ConditionWaitsYieldAFrameEvenWhenAlreadyTrue) {
    Fixture f;
    int passes = 0;
    bool flag = false;
    // The captures live in `loop` itself and not in the coroutine's frame, so `loop` must stay
    // alive while the routine is being resumed.
    auto loop = [&]() -> Routine {
        while (true) {
            co_await WaitUntil{[&] { return true; }};
            ++passes;
            co_await WaitWhile{[&] { return !flag; }};
        }
    };
    f.owner->StartRoutine(loop());
    EXPECT_EQ(passes, 0);
    // The first frame passes WaitUntil and makes passes 1; the other two are held by WaitWhile
    // because `flag` is still false.
    f.h.Frames(3);
    EXPECT_EQ(passes, 1);
    flag = true;
    // Each wait costs one frame even when its condition already allows going on. Frame 1 leaves
    // WaitWhile, frame 2 counts 2, frame 3 leaves WaitWhile again and frame 4 counts 3.
    f.h.Frames(4);
    EXPECT_EQ(passes, 3);
}

TEST(Routines, NestedRoutineRunsToCompletionBeforeOuterGoesOn) {
    Fixture f;
    std::vector<int> out;
    f.owner->StartRoutine(Outer(out));
    EXPECT_EQ(out, (std::vector<int>{1, 10}));
    // Inner ends and Outer goes on within the same frame: 11 and 2 arrive together, with no frame
    // lost on the return.
    f.h.Frames(1);
    EXPECT_EQ(out, (std::vector<int>{1, 10, 11, 2}));
}

TEST(Routines, StopAndDeactivationAndDestroyEndThem) {
    enum class How { Stop, StopAll, Deactivate, Destroy };
    for (How how : {How::Stop, How::StopAll, How::Deactivate, How::Destroy}) {
        // A new fixture for each way of ending, since deactivating or destroying the object would
        // spoil it for the next one.
        Fixture f;
        std::vector<int> out;
        RoutineId id = f.owner->StartRoutine(Steps(out));
        switch (how) {
            case How::Stop: f.owner->StopRoutine(id); break;
            case How::StopAll: f.owner->StopAllRoutines(); break;
            case How::Deactivate: f.object->SetActive(false); break;
            case How::Destroy: f.scene().Destroy(*f.object); break;
        }
        // Destroy frees the object during these frames, so the checks below read only the vector
        // and the scene, not `owner` or `object`.
        f.h.Frames(4);
        EXPECT_EQ(out, (std::vector<int>{1})) << static_cast<int>(how);
        EXPECT_EQ(f.scene().RunningRoutineCount(), 0u);
    }
}

TEST(Routines, RoutineThatDeactivatesItsOwnerStopsSafely) {
    Fixture f;
    int after = 0;
    auto selfStop = [&]() -> Routine {
        co_await NextFrame{};
        // The routine switches its owner off while it is itself running, so its frame has to
        // survive until the next co_await. It is not resumed from there, and `after` stays 0.
        f.object->SetActive(false);
        co_await NextFrame{};
        ++after;
    };
    f.owner->StartRoutine(selfStop());
    f.h.Frames(5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(f.scene().RunningRoutineCount(), 0u);
}

TEST(Routines, InactiveOwnerCannotStartOne) {
    Fixture f;
    f.object->SetActive(false);
    std::vector<int> out;
    // Even the first step, which otherwise runs inside StartRoutine, is skipped, so `out` stays
    // empty.
    EXPECT_EQ(f.owner->StartRoutine(Steps(out)), 0u);
    EXPECT_TRUE(out.empty());
}

TEST(Routines, ResumeOrderIsStartOrder) {
    Fixture f;
    std::vector<int> order;
    auto tagged = [&](int tag) -> Routine {
        co_await NextFrame{};
        order.push_back(tag);
    };
    for (int i = 0; i < 4; ++i) f.owner->StartRoutine(tagged(i));
    f.h.Frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Routines, RoutineStartedByAnotherComponentsAwakeDuringBuildLeavesOthersRunning) {
    struct Ticker : Component {
        int ticks = 0;
        Routine Tick() {
            while (true) {
                ++ticks;
                co_await NextFrame{};
            }
        }
        void Init() { StartRoutine(Tick()); }
        void Start() override { StartRoutine(Tick()); }
    };
    struct Hub : Component {
        Ticker* controller = nullptr;
        // Needs `controller`, which the build sets after adding the Hub, so this relies on Awake
        // running once the build function is through.
        void Awake() override { controller->Init(); }
    };
    Ticker* early = nullptr;
    Ticker* later = nullptr;
    Harness h([&](Scene& s) {
        auto& hub = s.CreateObject("Hub").AddComponent<Hub>();
        early = &s.CreateObject("Early").AddComponent<Ticker>();
        later = &s.CreateObject("Later").AddComponent<Ticker>();
        hub.controller = early;
    });
    h.Frames(5);
    EXPECT_EQ(later->ticks, 5);
    // Two routines tick on `early`, one from Init and one from its own Start, and each makes 5
    // ticks in 5 frames: one when it starts and one in each of the 4 frames after.
    EXPECT_EQ(early->ticks, 5 + 5);
}
