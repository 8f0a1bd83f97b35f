/*
 * Checks how a screen's intro and outro run their actions and switch the screen on and off.
 * ScreenScene builds one screen whose actions append to a list, and Seconds steps frames so that
 * the outro's delay can pass. The actions run during the call itself, while the switch-off comes
 * later in game time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/library/ViewTransitionEvents.h"

namespace {

using VantorLibrary::ViewTransitionEvents;

// One screen with a transition whose actions are written down.
struct ScreenScene {
    engine::Engine engine;
    ViewTransitionEvents* view = nullptr;
    engine::GameObject* screen = nullptr;
    std::vector<std::string> actions;

    explicit ScreenScene(bool startActive = true) {
        engine.scenes().AddToBuild("Test", [this, startActive](engine::Scene& s) {
            screen = &s.CreateObject("Screen");
            view = &screen->AddComponent<ViewTransitionEvents>();
            // The actions capture this, so a ScreenScene must not be moved or copied.
            view->intro = {[this] { actions.push_back("show"); }};
            view->outro = {[this] { actions.push_back("hide"); }};
            screen->SetActive(startActive);
        });
        engine.scenes().LoadScene("Test");
        engine.Step(1.0 / 60.0);
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame; without it a product just under a whole number,
        // as 0.35 * 60 may be, would lose a frame.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine.Step(1.0 / 60.0);
    }
    bool active() const { return screen->activeInHierarchy(); }
};

TEST(ViewTransitionEvents, TheOutroSwitchesTheScreenOffAfterItsDelay) {
    ScreenScene s;
    s.view->PlayOutro();
    EXPECT_EQ(s.actions, std::vector<std::string>{"hide"});
    s.Seconds(0.5);
    EXPECT_TRUE(s.active());
    // Brings the total to 0.7 s; the delay ends somewhere after 0.5 s.
    s.Seconds(0.2);
    EXPECT_FALSE(s.active());
}

TEST(ViewTransitionEvents, TheIntroActivatesAnInactiveScreenAndRunsItsActions) {
    ScreenScene s(false);
    s.view->PlayIntro();
    // No frame is stepped in between: the screen is active as soon as the call returns.
    EXPECT_TRUE(s.active());
    EXPECT_EQ(s.actions, std::vector<std::string>{"show"});
}

TEST(ViewTransitionEvents, AnOutroOnAnInactiveScreenRunsItsActionsAndSchedulesNothing) {
    ScreenScene s(false);
    s.view->PlayOutro();
    EXPECT_EQ(s.actions, std::vector<std::string>{"hide"});
    // Switched on by hand and left for longer than the delay, so a switch-off that had been
    // scheduled would show.
    s.screen->SetActive(true);
    s.Seconds(1);
    EXPECT_TRUE(s.active());
}

TEST(ViewTransitionEvents, AnIntroDuringTheDelayDoesNotCancelTheSwitchOff) {
    ScreenScene s;
    s.view->PlayOutro();
    s.Seconds(0.3);
    s.view->PlayIntro();
    EXPECT_EQ(s.actions, (std::vector<std::string>{"hide", "show"}));
    // 0.7 s since the outro, but only 0.4 s since the intro, so the first wait is the one that
    // ends here.
    s.Seconds(0.4);
    EXPECT_FALSE(s.active());
}

TEST(ViewTransitionEvents, TwoOutrosSwitchOffAtTheEndOfTheFirstWait) {
    ScreenScene s;
    s.view->PlayOutro();
    s.Seconds(0.3);
    s.view->PlayOutro();
    // 0.65 s after the first outro and 0.35 s after the second, too soon for the second wait to be
    // the cause.
    s.Seconds(0.35);
    EXPECT_FALSE(s.active());
    // The second wait died with the deactivation: reopening keeps the screen up.
    s.view->PlayIntro();
    // The second wait would have ended about 0.3 s after the first, well within this second.
    s.Seconds(1);
    EXPECT_TRUE(s.active());
}

TEST(ViewTransitionEvents, TheScreenStaysWhileGameTimeStandsStillOrWhenAskedTo) {
    ScreenScene frozen;
    frozen.engine.time().timeScale = 0;
    frozen.view->PlayOutro();
    // Two seconds of frames at scale 0 use up none of the delay.
    frozen.Seconds(2);
    EXPECT_TRUE(frozen.active());
    frozen.engine.time().timeScale = 1;
    // The delay is still to run in full, and 0.7 s covers it.
    frozen.Seconds(0.7);
    EXPECT_FALSE(frozen.active());

    ScreenScene kept;
    kept.view->leaveEnabledAfterOutro = true;
    kept.view->PlayOutro();
    kept.Seconds(1);
    EXPECT_TRUE(kept.active());
}

}  // namespace
