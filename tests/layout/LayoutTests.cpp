// The layout of every screen the game shows, checked on the scenes as built: a new player's way
// through consent, the two lessons, a level with its prompt and results, the settings and a
// drawing for the left hand, and then every pop-up of the scene one by one. A screen added to
// the scene is in the sweep as soon as it exists.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ElementOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/setup/InProcessGame.h"
#include "layout/LayoutCheck.h"

namespace {

// The windows a player may give the game. The window letterboxes the game into the
// reference's shape, so the game sees the largest portrait area of that shape that fits.
struct Window {
    const char* name;
    float width, height;
};
const Window kWindows[] = {{"reference", 1125, 2436}, {"3:4", 1200, 1600}, {"9:21", 900, 2100}};

engine::Vec2 GameArea(const Window& w) {
    float scale = std::min(w.width / 1125.0f, w.height / 2436.0f);
    return {std::floor(1125.0f * scale), std::floor(2436.0f * scale)};
}

// A phone's notch and home bar, in pixels of the reference screen.
constexpr float NotchTop = 130, HomeBarBottom = 100;

struct LayoutRun {
    frontend::FontLibrary fonts;
    std::vector<std::string> faults;
    std::vector<std::string> checked;

    void Check(engine::Scene& scene, const std::string& where, bool withCrossPromo = true) {
        checked.push_back(where);
        for (const std::string& fault : layout::CheckLayout(scene, fonts, withCrossPromo))
            faults.push_back(where + ": " + fault);
    }

    // Every pop-up of the scene shown by itself over what is up now: each inactive screen
    // under a canvas, and the inactive windows of an active screen, that brings a backdrop of
    // its own. The sweep leaves them as it found them.
    void Sweep(engine::Scene& scene, const std::string& where) {
        std::vector<engine::GameObject*> candidates;
        for (engine::ui::Canvas* canvas : engine::ui::ElementOrder::Canvases(scene))
            for (engine::GameObject* screen : canvas->gameObject().children()) {
                if (!screen->activeSelf())
                    candidates.push_back(screen);
                else
                    for (engine::GameObject* window : screen->children())
                        if (!window->activeSelf()) candidates.push_back(window);
            }
        for (engine::GameObject* candidate : candidates) {
            candidate->SetActive(true);
            // Opened by hand, the pop-up has not hidden the cross-promotion card as the game
            // does when it opens one.
            if (FrontIs(scene, *candidate)) Check(scene, where + " " + candidate->name, false);
            candidate->SetActive(false);
        }
    }

    static bool FrontIs(engine::Scene& scene, const engine::GameObject& candidate) {
        const engine::Platform& platform = scene.engine().platform();
        float screenArea = platform.screenSize.x * platform.screenSize.y;
        const engine::GameObject* front = nullptr;
        for (const engine::ui::UiElement& e : engine::ui::ElementOrder::Collect(scene)) {
            engine::Rect r = e.placement.ScreenRect();
            float w = std::min(r.xMax(), platform.screenSize.x) - std::max(r.x, 0.0f);
            float h = std::min(r.yMax(), platform.screenSize.y) - std::max(r.y, 0.0f);
            if (e.graphic->raycastTarget && e.blocksRaycasts && w > 0 && h > 0 &&
                w * h >= 0.95f * screenArea)
                front = &e.graphic->gameObject();
        }
        for (; front; front = front->parent())
            if (front == &candidate) return true;
        return false;
    }
};

// A new player from the first start: consent, both lessons, a level to its results, the
// settings, a left-handed drawing, then the sweep of every pop-up over the home screen.
const char* kWayThrough = R"(
seed 7
ads unready interstitial
frames 1
until active Canvas/SafeArea/MakeBetterPanel 10
wait 0.5
layout consent-opener
click Canvas/SafeArea/MakeBetterPanel/ManageButton
frames 30
layout consent-explanation
click Canvas/SafeArea/HowBetterPanel/NextButton
frames 30
layout consent-data-settings
click Canvas/SafeArea/DataSettingsPanel/AnalyticsRow
click Canvas/SafeArea/DataSettingsPanel/AcceptButton
frames 30
layout consent-final-warning
click Canvas/SafeArea/FinalWarningPanel/UnderstandButton
until active Canvas/DrawingScreen 20
wait 1.5
layout lesson1-width
click Canvas/DrawingLessons/OB1ButtonHighlight/OBMediumSize
frames 20
layout lesson1-trace
autoplay 1
until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 20
wait 1
click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo
until active Canvas/DrawingScreen 15
wait 1.5
layout lesson2-width
click Canvas/DrawingLessons/OB2ButtonHighlight/OBFillSize
frames 20
layout lesson2-fill
autoplay 1
until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 20
until active Canvas/GiftBox/Offer 10
wait 1.2
layout giftbox
click Canvas/GiftBox/Offer/CancelBtn
wait 1
layout home-after-lessons
click Canvas/HomeOverlay/Bg/SettingsBtn
wait 0.5
layout settings
click Canvas/Settings/Bg/SafeArea/Panel/LeftHand/Toggle
click Canvas/Settings/Bg/SafeArea/Panel/CloseBtn
wait 0.5
click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo
until active Canvas/DrawingScreen 15
wait 1.5
layout drawing-left-hand
click Canvas/DrawingScreen/TopBar/Done
wait 0.5
layout finish-prompt-left-hand
click Canvas/FinishView/Panel/No
wait 0.5
layout-sweep drawing
)";

// The second half: a right-handed level with its prompts and results, then the sweep of
// every pop-up over the home screen.
const char* kLevel = R"(
seed 7
ads unready interstitial
frames 1
until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 10
wait 1
layout home
click Canvas/HomeOverlay/Bg/BottomBtn/UpgradeEntry
wait 0.5
layout shop
click Canvas/StoreUpgrade/Bg/Window/CloseBtn
wait 0.5
layout home-after-shop
click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo
until active Canvas/DrawingScreen 15
wait 1.5
layout drawing
click Canvas/DrawingScreen/Tray/BrushColorSlot/BrushColor
frames 20
layout colour-panel
click Canvas/DrawingScreen/TopBar/Reset
wait 0.5
layout reset-prompt
click Canvas/FinishView/Panel/No
wait 0.5
click Canvas/DrawingScreen/TopBar/Done
wait 0.5
layout finish-prompt
click Canvas/FinishView/Panel/No
wait 0.5
autodraw 1
wait 6
layout results
autoplay 1
until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 20
wait 1
layout-sweep home
)";

class Layout : public ::testing::TestWithParam<Window> {
protected:
    std::vector<std::string> Play(const char* script, bool newPlayer,
                                  std::vector<std::string>* checked = nullptr) {
        const Window& window = GetParam();
        engine::Vec2 area = GameArea(window);
        float scale = area.x / 1125.0f;
        LayoutRun run;
        gametest::InProcessGame game("", [&](gametest::InProcessGame& g) {
            engine::Platform& platform = g.engine.platform();
            platform.screenSize = area;
            platform.safeArea = {0, 0, area.x, area.y};
            platform.safeAreaInsets = {0, HomeBarBottom * scale, 0, NotchTop * scale};
            if (!newPlayer) {
                g.store().SetInt("ConsentDialogDisplayed", 1);
                g.store().SetInt("LvlDone", 2);
                g.store().SetInt("TotalStars", 14);
            }
        });
        auto scene = [&game]() -> engine::Scene& { return *game.engine.scenes().current(); };
        using Args = std::vector<std::string>;
        using Status = engine::ScriptRunner::Status;
        game.runner.AddCommand("layout", {1, 1, "layout NAME", {}, [&](auto&, const Args& a) {
                                              return engine::ScriptRunner::Task([&, a] {
                                                  run.Check(scene(), a[0]);
                                                  return Status::Done();
                                              });
                                          }});
        game.runner.AddCommand("layout-sweep",
                               {1, 1, "layout-sweep NAME", {}, [&](auto&, const Args& a) {
                                    return engine::ScriptRunner::Task([&, a] {
                                        run.Sweep(scene(), a[0]);
                                        return Status::Done();
                                    });
                                }});
        EXPECT_EQ(game.Play(script), 0) << game.errors;
        if (checked) *checked = run.checked;
        return run.faults;
    }
};

std::string Lines(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines) out << "\n  " << line;
    return out.str();
}

}  // namespace

TEST_P(Layout, ANewPlayersWayThroughConsentAndBothLessonsHoldsTogether) {
    std::vector<std::string> checked;
    std::vector<std::string> faults = Play(kWayThrough, true, &checked);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
    // The sweep found the consent scene's panels and the game scene's pop-ups.
    EXPECT_GE(checked.size(), 12u) << Lines(checked);
}

TEST_P(Layout, ALevelWithItsPromptsAndEveryPopUpHoldTogether) {
    std::vector<std::string> checked;
    std::vector<std::string> faults = Play(kLevel, false, &checked);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
    EXPECT_GE(checked.size(), 9u) << Lines(checked);
}

INSTANTIATE_TEST_SUITE_P(Windows, Layout, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ':') c = 'x';
                             return name;
                         });
