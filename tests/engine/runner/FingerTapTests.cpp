/*
 * Drives a FingerTap against a small canvas and checks both outcomes: the button is clicked once,
 * or the tap fails with a reason that names the obstacle. OkScene builds the canvas, and a case
 * can add objects to it or rearrange it before the tap is made. RunTap then alternates polls and
 * frames until the tap settles. The first test fixes the obstacle before the tap exists; the
 * second changes the scene afterwards, so the early check passes and the press or the release goes
 * astray.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runner/FingerTap.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using uitest::AddButton;
using uitest::AddRect;
using uitest::At;
using uitest::UiScene;
using Strings = std::vector<std::string>;
using Status = ScriptRunner::Status;

namespace {

// Shows an object when pressed: something that covers the button between press and release.
struct ShowOnPress : Component, PointerDownHandler {
    // Has to be set before a press arrives, because the handler dereferences it without a check.
    GameObject* show = nullptr;
    void OnPointerDown(const PointerEvent&) override { show->SetActive(true); }
};

// Polls the tap before each frame, as the runner does; the last status and the frames run.
struct TapRun {
    // Has no value until RunTap stores the first poll in it.
    Status status;
    int frames = 0;
};

TapRun RunTap(UiScene& ui, FingerTap& tap) {
    TapRun run;
    // The limit of ten frames keeps a tap that never settles from hanging the test: the loop then
    // returns with the status still Continue, which fails the caller's check for Done or Fail.
    for (run.status = tap.Poll(); run.status.kind == Status::Kind::Continue && run.frames < 10;
         run.status = tap.Poll()) {
        ui.Frame();
        ++run.frames;
    }
    return run;
}

// A button "Ok" at x, y 100..300 (its centre at 200, 200) inside a panel "Panel" that holds a
// canvas group, with a full-screen image "Floor" drawn below the panel.
struct OkScene {
    Strings clicks;
    Button* ok = nullptr;
    CanvasGroup* group = nullptr;
    GameObject* floor = nullptr;
    GameObject* panel = nullptr;
    // Declared last because its constructor runs the builder, which writes to the members above.
    // Were it declared earlier, their nullptr initialisers would run afterwards and wipe the
    // pointers.
    UiScene ui;
    explicit OkScene(std::function<void(OkScene&, Scene&, GameObject&)> more = nullptr)
        : ui([this, more](Scene& s, GameObject& canvas) {
              floor = &AddRect(s, "Floor", &canvas, At(0, 0, 1125, 2436));
              floor->AddComponent<Image>();
              // Hidden by default, so that a pointer passing through the panel meets nothing
              // unless a case switches the floor on.
              floor->SetActive(false);
              panel = &AddRect(s, "Panel", &canvas, At(0, 0, 1125, 1200));
              group = &panel->AddComponent<CanvasGroup>();
              ok = &AddButton(s, "Ok", panel, At(100, 100, 200, 200), clicks);
              // Offset by 50 inside the button, the caption covers 150..250 both ways, so its
              // centre is (200, 200) as well.
              auto& caption = AddRect(s, "Caption", &ok->gameObject(), At(50, 50, 100, 100));
              caption.AddComponent<Label>().text = "OK";
              // Runs last: ok, panel and group are already set for it to use, and what it adds to
              // the canvas comes after the panel and so lies over it.
              if (more) more(*this, s, canvas);
          }) {}
};

}  // namespace

TEST(FingerTap, ReachesAButtonThroughThePointerAndFailsNamingWhatBlocksIt) {
    struct Case {
        const char* what;
        const char* target;
        // Changes the finished scene; runs after construction and before the first frame.
        std::function<void(OkScene&)> arrange;
        // Passed to OkScene as its extra build step, for cases that need more objects.
        std::function<void(OkScene&, Scene&, GameObject&)> build;
        const char* blocked;  // nullptr: the tap clicks Ok
    };
    // Makes a build step that lays an image over 150..250 in both directions, right across the
    // button's centre. With button set, the cover also takes clicks and records them as "cover",
    // so a tap that wrongly went through to it would show in clicks.
    auto cover = [](const char* name, bool button) {
        return [name, button](OkScene& t, Scene& s, GameObject& canvas) {
            auto& o = AddRect(s, name, &canvas, At(150, 150, 100, 100));
            o.AddComponent<Image>();
            if (!button) return;
            auto& b = o.AddComponent<Button>();
            b.onClick.Connect(b, [&t] { t.clicks.push_back("cover"); });
        };
    };
    const Case cases[] = {
        {"open button", "Canvas/Panel/Ok", nullptr, nullptr, nullptr},
        {"its label, which lets the press through", "Canvas/Panel/Ok/Caption", nullptr, nullptr,
         nullptr},
        {"under an image", "Canvas/Panel/Ok", nullptr, cover("Cover", false),
         "Canvas/Cover takes the tap at (200, 200), not Canvas/Panel/Ok"},
        {"under another button", "Canvas/Panel/Ok", nullptr, cover("Other", true),
         "Canvas/Other takes the tap at (200, 200), not Canvas/Panel/Ok"},
        {"not interactable", "Canvas/Panel/Ok", [](OkScene& t) { t.ok->interactable = false; },
         nullptr, "Canvas/Panel/Ok is not interactable"},
        {"in a group that is not interactable", "Canvas/Panel/Ok",
         [](OkScene& t) { t.group->interactable = false; }, nullptr,
         "Canvas/Panel/Ok is not interactable"},
        {"in a group that lets the pointer through, over nothing", "Canvas/Panel/Ok",
         [](OkScene& t) { t.group->blocksRaycasts = false; }, nullptr,
         "nothing takes a tap at (200, 200): Canvas/Panel/Ok does not catch the pointer there"},
        {"in a group that lets the pointer through, over an image", "Canvas/Panel/Ok",
         [](OkScene& t) {
             // With blocksRaycasts off the panel and its button no longer catch the pointer, so
             // the tap falls through to the floor.
             t.group->blocksRaycasts = false;
             t.floor->SetActive(true);
         },
         nullptr, "Canvas/Floor takes the tap at (200, 200), not Canvas/Panel/Ok"},
        {"off screen", "Canvas/Panel/Ok",
         [](OkScene& t) {
             // The button is 200 wide and high, so its centre moves to (1200 + 100, 100 + 100) =
             // (1300, 200), beyond the screen width of 1125.
             t.ok->gameObject().GetComponent<RectTransform>()->anchoredPosition = {1200, 100};
         },
         nullptr,
         "Canvas/Panel/Ok is off screen: its centre (1300, 200) lies outside the 1125 x 2436 "
         "screen"},
        {"inactive", "Canvas/Panel/Ok", [](OkScene& t) { t.panel->SetActive(false); }, nullptr,
         "Canvas/Panel/Ok is not active"},
        {"a panel with no click handler", "Canvas/Panel", nullptr, nullptr,
         "Canvas/Panel has nothing to tap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OkScene t(c.build);
        if (c.arrange) c.arrange(t);
        t.ui.Frame();
        // Finds inactive objects too; the "inactive" case depends on getting a target here.
        GameObject* target = t.ui.scene().Find(c.target);
        ASSERT_NE(target, nullptr);
        FingerTap tap(t.ui.engine, *target);
        TapRun run = RunTap(t.ui, tap);
        if (!c.blocked) {
            EXPECT_EQ(run.status.kind, Status::Kind::Done) << run.status.reason;
            EXPECT_EQ(tap.blocked(), "");
            // Exactly one click, also when the target is the caption, whose press ends up at the
            // button around it.
            EXPECT_EQ(t.clicks, Strings{"Ok"});
            // A press and a release in two frames, and nothing left held down.
            EXPECT_EQ(run.frames, 2);
            EXPECT_FALSE(t.ok->pointerDown());
            EXPECT_FALSE(t.ui.engine.input().GetMouseButton(0));
        } else {
            EXPECT_EQ(run.status.kind, Status::Kind::Fail);
            EXPECT_EQ(run.status.reason, c.blocked);
            EXPECT_EQ(tap.blocked(), c.blocked);
            // A blocked tap touches nothing: neither the button nor what covers it hears it.
            EXPECT_EQ(run.frames, 0);
            EXPECT_TRUE(t.clicks.empty());
        }
    }
}

TEST(FingerTap, FailsWhenTheSceneChangesUnderTheFingerBetweenItsFrames) {
    // A cover that appears before the press takes it; one that the press itself brings up takes
    // the release, so the button is never clicked.
    struct Case {
        const char* what;
        // True if the button's own press handler reveals the shade; false if the test reveals it
        // before the first poll.
        bool showOnPress;
        const char* reason;
    };
    const Case cases[] = {
        {"cover before the press", false, "the press on Canvas/Panel/Ok reached nothing in the game (an ad card or a "
         "dialog over the game takes the taps that land on it)"},
        {"cover brought up by the press", true, "the tap on Canvas/Panel/Ok clicked nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives outside the scene because the builder fills it in during construction and the test
        // uses it afterwards.
        GameObject* shade = nullptr;
        OkScene t([&](OkScene& ok, Scene& s, GameObject& canvas) {
            shade = &AddRect(s, "Shade", &canvas, At(0, 0, 1125, 2436));
            shade->AddComponent<Image>();
            shade->SetActive(false);
            // Attached to the button itself, since that is the object that receives the press.
            if (c.showOnPress) ok.ok->gameObject().AddComponent<ShowOnPress>().show = shade;
        });
        FingerTap tap(t.ui.engine, t.ok->gameObject());
        // This check must come before the shade is shown. If the tap already saw an obstacle, it
        // would fail without pressing, as in the test above, and the later failures would go
        // untested.
        ASSERT_EQ(tap.blocked(), "");
        if (!c.showOnPress) shade->SetActive(true);
        TapRun run = RunTap(t.ui, tap);
        EXPECT_EQ(run.status.kind, Status::Kind::Fail);
        EXPECT_EQ(run.status.reason, c.reason);
        EXPECT_TRUE(t.clicks.empty());
        // A failed tap still lifts the finger in the next frame.
        t.ui.Frame();
        EXPECT_FALSE(t.ui.engine.input().GetMouseButton(0));
    }
}
