// A game whose window loses its focus, or that goes to the background, stands still: no
// component or routine runs, game time stops, frame services (sound) wait, and the pointer
// keeps its state apart from a release, which arrives once the game resumes.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/input/Input.h"
#include "CoreTestSupport.h"

namespace {

using namespace engine;

// Counts what reaches a component: updates, finished half-second waits and focus messages. The
// routine loops without end, so a new wait begins as soon as one is over.
struct Ticker : Component {
    int updates = 0;
    int waitsDone = 0;
    int focusCalls = 0;
    void Start() override { StartRoutine(Waits()); }
    void Update() override { ++updates; }
    void OnApplicationFocus(bool) override { ++focusCalls; }
    Routine Waits() {
        for (;;) {
            co_await WaitForSeconds{0.5f};
            ++waitsDone;
        }
    }
};

struct Paused : ::testing::Test {
    Ticker* ticker = nullptr;
    enginetest::Harness h{[this](Scene& s) { ticker = &s.CreateObject("T").AddComponent<Ticker>(); }};
    int serviceCalls = 0;
    // The first frame builds the scene, which fills `ticker`, and runs Start, which begins the
    // first wait.
    void SetUp() override {
        h.engine.AddFrameService([this](double) { ++serviceCalls; });
        h.Frames(1);
    }
};

TEST_F(Paused, LosingTheFocusOrGoingToTheBackgroundStopsGameTimeAndEveryUpdate) {
    for (bool background : {false, true}) {
        // The counters run on from the first pass to the second, so both passes compare with
        // values taken here.
        int updates = ticker->updates;
        int services = serviceCalls;
        double gameTime = h.engine.time().time;
        double wall = h.engine.time().realtimeSinceStartup;
        if (background)
            h.engine.SendPause(true);
        else
            h.engine.SendFocus(false);
        EXPECT_TRUE(h.engine.paused());
        // 120 frames of 1/60 make 2 seconds, which show up in real time below while game time
        // stays exactly equal.
        h.Frames(120);
        EXPECT_EQ(ticker->updates, updates);
        EXPECT_EQ(serviceCalls, services);
        EXPECT_EQ(h.engine.time().time, gameTime);
        EXPECT_EQ(h.engine.time().deltaTime, 0.0f);
        EXPECT_NEAR(h.engine.time().realtimeSinceStartup, wall + 2.0, 1e-9);

        if (background)
            h.engine.SendPause(false);
        else
            h.engine.SendFocus(true);
        EXPECT_FALSE(h.engine.paused());
        // One frame adds one update and 1/60 of a second; the 2 seconds spent paused are not
        // caught up.
        h.Frames(1);
        EXPECT_EQ(ticker->updates, updates + 1);
        EXPECT_EQ(serviceCalls, services + 1);
        EXPECT_NEAR(h.engine.time().time, gameTime + 1.0 / 60.0, 1e-9);
    }
    // Both calls come from the focus pass, one for the loss and one for the return; the background
    // pass adds none.
    EXPECT_EQ(ticker->focusCalls, 2);
}

TEST_F(Paused, AWaitInGameTimeResumesOnlyAfterItsTimeHasPassedInPlay) {
    // The wait began in the first frame and ends 30 frames of play later.
    h.Frames(20);
    ASSERT_EQ(ticker->waitsDone, 0);
    h.engine.SendFocus(false);
    h.Frames(600);
    EXPECT_EQ(ticker->waitsDone, 0);
    h.engine.SendFocus(true);
    // 20 + 8 = 28 frames of play, just short of the 30 that half a second takes. The 600 paused
    // frames count for nothing, and the next 4 bring play to 32.
    h.Frames(8);
    EXPECT_EQ(ticker->waitsDone, 0);
    h.Frames(4);
    EXPECT_EQ(ticker->waitsDone, 1);
}

TEST_F(Paused, BothFocusAndForegroundAreNeededToPlay) {
    h.engine.SendFocus(false);
    h.engine.SendPause(true);
    // The focus is back but the game is still in the background, so one good signal does not
    // cancel the other.
    h.engine.SendFocus(true);
    EXPECT_TRUE(h.engine.paused());
    h.engine.SendPause(false);
    EXPECT_FALSE(h.engine.paused());
}

TEST_F(Paused, APointerHeldIntoThePauseKeepsItsPlaceAndItsReleaseArrivesAfter) {
    Input& in = h.engine.input();
    in.QueuePointerDown({100, 100});
    h.Frames(1);
    ASSERT_TRUE(in.GetMouseButton(0));
    h.engine.SendFocus(false);
    // Of these four events only the release has an effect after the pause. The move and the new
    // press would otherwise put the pointer at 400 or 500, and the key would count as pressed.
    in.QueuePointerMove({400, 400});
    in.QueuePointerUp();
    in.QueuePointerDown({500, 500});
    in.QueueKey(Key::Escape);
    h.Frames(3);
    h.engine.SendFocus(true);
    // The release shows in the first frame of play, at the place the pointer had before the pause,
    // so a held button does not stay stuck.
    h.Frames(1);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_EQ(in.mousePosition(), (Vec2{100, 100}));
}

}  // namespace
