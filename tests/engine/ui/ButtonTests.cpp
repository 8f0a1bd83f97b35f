/*
 * Runs real buttons in a small live scene, feeds them pointer input and checks clicks, states,
 * tints and listener calls. Each pointer step queues one event and advances one frame, so the
 * expectations after it see that frame's result. Clicks are observed through a listener that
 * appends the button's name to a list, and the listener tests connect further callbacks to the
 * same signal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

using namespace engine;
using namespace engine::ui;
using uitest::AddButton;
using uitest::AddRect;
using uitest::At;
using uitest::UiScene;

namespace {

// Two buttons side by side: A at x 100..300, B at x 400..600, both y 100..300.
struct TwoButtons {
    // These three must stay above ui: its constructor runs the lambda, which sets a and b and
    // passes on a reference to clicks. With ui first, the nullptr initialisers would run later and
    // wipe both pointers.
    std::vector<std::string> clicks;
    Button* a = nullptr;
    Button* b = nullptr;
    UiScene ui{[this](Scene& s, GameObject& canvas) {
        a = &AddButton(s, "A", &canvas, At(100, 100, 200, 200), clicks);
        b = &AddButton(s, "B", &canvas, At(400, 100, 200, 200), clicks);
    }};
};

using Strings = std::vector<std::string>;

}  // namespace

TEST(ButtonClick, TapOnAButtonClicksItOnce) {
    TwoButtons t;
    t.ui.Tap(200, 200);
    EXPECT_EQ(t.clicks, Strings{"A"});
    t.ui.Frames(3);
    EXPECT_EQ(t.clicks, Strings{"A"});
}

TEST(ButtonClick, PressOnOneButtonAndReleaseOnAnotherClicksNeither) {
    TwoButtons t;
    t.ui.Down(200, 200);
    EXPECT_TRUE(t.a->pressed());
    // x 500 lies inside B, yet B stays unpressed because the press began on A.
    t.ui.Move(500, 200);
    EXPECT_FALSE(t.a->pressed());
    EXPECT_FALSE(t.b->pressed());
    t.ui.Up();
    EXPECT_TRUE(t.clicks.empty());
    EXPECT_FALSE(t.a->pointerDown());
}

TEST(ButtonClick, SlidingOffAndBackBeforeReleaseStillClicks) {
    TwoButtons t;
    t.ui.Down(150, 150);
    // x 350 is in the gap between A's right edge at 300 and B's left edge at 400.
    t.ui.Move(350, 150);
    EXPECT_FALSE(t.a->pressed());
    t.ui.Move(250, 150);
    EXPECT_TRUE(t.a->pressed());
    t.ui.Up();
    EXPECT_EQ(t.clicks, Strings{"A"});
}

TEST(ButtonClick, NotInteractableButtonOrGroupGivesNoClickAndShowsDisabled) {
    struct Case {
        const char* what;
        bool buttonInteractable, groupInteractable;
        bool clicks;
    };
    const Case cases[] = {{"both allow", true, true, true},
                          {"button off", false, true, false},
                          {"group above off", true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Strings clicks;
        Button* button = nullptr;
        CanvasGroup* group = nullptr;
        UiScene ui([&](Scene& s, GameObject& canvas) {
            auto& panel = AddRect(s, "Panel", &canvas, At(0, 0, 1125, 1000));
            group = &panel.AddComponent<CanvasGroup>();
            button = &AddButton(s, "Ok", &panel, At(100, 100, 200, 200), clicks);
        });
        // The scene has already run a frame, so the flags must take effect on a live button.
        button->interactable = c.buttonInteractable;
        group->interactable = c.groupInteractable;
        ui.Tap(200, 200);
        EXPECT_EQ(clicks.size(), c.clicks ? 1u : 0u);
        EXPECT_EQ(button->currentState() == SelectionState::Disabled, !c.clicks);
        ui.Frame();
        auto* image = button->gameObject().GetComponent<Image>();
        EXPECT_EQ(image->tint,
                  c.clicks ? button->colors.normalColor : button->colors.disabledColor);
    }
}

TEST(ButtonClick, PressedButtonTintsItsPictureUntilReleased) {
    TwoButtons t;
    auto* image = t.a->gameObject().GetComponent<Image>();
    t.ui.Down(200, 200);
    // Only one frame has passed since the press, so a gradual fade to this colour would fail here.
    EXPECT_EQ(image->tint, t.a->colors.pressedColor);
    t.ui.Up();
    EXPECT_EQ(image->tint, t.a->colors.normalColor);
}

TEST(ButtonListeners, ListenerRemovedDuringItsOwnCallRunsOnceAndOthersStillRun) {
    TwoButtons t;
    int selfRemoving = 0, after = 0;
    // Declared ahead of the lambda, which captures it by reference and uses it at the first click,
    // once the assignment is done.
    Connection self;
    self = t.a->onClick.Connect([&] {
        ++selfRemoving;
        self.Disconnect();
    });
    Connection other = t.a->onClick.Connect([&] { ++after; });
    t.ui.Tap(200, 200);
    t.ui.Tap(200, 200);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(t.clicks, (Strings{"A", "A"}));
}

TEST(ButtonListeners, ReplacingAllListenersDuringAClickTakesEffectFromTheNextClick) {
    TwoButtons t;
    t.a->onClick.DisconnectAll();
    Strings log;
    Connections owner;
    t.a->onClick.Connect(owner, [&] {
        log.push_back("old");
        // old2 loses its connection here before its turn but still runs in this click, while new
        // waits for the second tap.
        t.a->onClick.DisconnectAll();
        t.a->onClick.Connect(owner, [&] { log.push_back("new"); });
    });
    t.a->onClick.Connect(owner, [&] { log.push_back("old2"); });
    t.ui.Tap(200, 200);
    t.ui.Tap(200, 200);
    EXPECT_EQ(log, (Strings{"old", "old2", "new"}));
    Connection none;
    none.Disconnect();
    EXPECT_FALSE(none.connected());
}

TEST(ButtonClick, DestroyingThePressedButtonBeforeReleaseIsHarmless) {
    TwoButtons t;
    t.ui.Down(200, 200);
    // The release below arrives with its target gone; the later tap on B shows that the pointer is
    // not left stuck.
    t.ui.scene().Destroy(t.a->gameObject());
    t.ui.Frame();
    t.ui.Up();
    EXPECT_TRUE(t.clicks.empty());
    t.ui.Tap(500, 200);
    EXPECT_EQ(t.clicks, Strings{"B"});
}
