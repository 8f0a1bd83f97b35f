/*
 * Runs the drawing screen inside the real game scene and checks what its controller does to the
 * pen, the panels, the prompts, the canvas layers and the analytics. A test boots the fixture,
 * publishes a selected tattoo, then acts through button events, queued input or direct controller
 * calls and reads the result from the views, the static pen state or the trace. Boot must come
 * first, because it fills the pointers that the other helpers use. Time passes only through engine
 * steps, so delays are checked by running just short of a limit and then past it. The last test
 * needs no game and builds a small engine of its own.
 */
#include <gtest/gtest.h>

#include "engine/core/Platform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdMediation.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/FrameStep.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/drawing/BrushSettingView.h"
#include "game/drawing/DrawView.h"
#include "game/drawing/DrawViewController.h"
#include "game/drawing/Drawable.h"
#include "game/drawing/FinishView.h"
#include "game/drawing/PointerListener.h"
#include "game/services/SDKInitializer.h"
#include "tests/game/setup/InProcessGame.h"

namespace {

using gametest::kStep;
using engine::Color;

// The real game scene as the program sets it up, analytics in the trace; a tattoo is selected
// as the customer flow selects it and the screen shown as the home overlay shows it.
class DrawScreen : public ::testing::Test {
protected:
    // Must stay declared above engine, which is a reference into it: members are initialised in
    // the order of their declaration.
    gametest::InProcessGame game{"Game"};
    engine::Engine& engine = game.engine;
    engine::KeyValueStore* store = nullptr;
    engine::AdMediation* ads = nullptr;
    engine::Resources* resources = nullptr;
    // Grows for the whole test and is never cleared. A test notes trace.size() before an action
    // and passes it as `from`, so that it sees only what the action caused.
    std::vector<nlohmann::json> trace;
    DrawViewController* controller = nullptr;
    DrawView* view = nullptr;
    FinishView* prompt = nullptr;

    // Expects a fresh fixture and leaves the pointers null if an assertion fails, since a fatal
    // assertion ends only this helper. The default of 3 lies past the tutorials; tests pass 0 for
    // the first lesson and 1 for the fill lesson.
    void Boot(int lvlDone = 3) {
        ASSERT_TRUE(game.ready);
        store = &game.store();
        // Both values go into the store before the first step, so they are already there when the
        // scene starts running.
        SaveKeys::LvlDone.Write(*store, lvlDone);
        SaveKeys::AnalyticsConsent.Write(*store, 1);
        resources = engine.Find<engine::Resources>();
        ads = engine.Find<engine::AdMediation>();
        // The consent screens start the ad SDK in the game; here the fixture does.
        ads->SetSdkKey("drawing-screen-tests");
        ads->InitializeSdk();
        SDKInitializer::rewardedAdUnitId = "fedcba9876543210";
        // Set before the first step, so the trace also holds what is reported while the scene
        // starts. That is why tests take their mark after Boot and not at zero.
        engine.SetTraceSink([this](const nlohmann::json& e) { trace.push_back(e); });
        engine.Step(kStep);
        ASSERT_NE(GameManager::Instance, nullptr);
        controller = GameManager::Instance->drawViewController;
        ASSERT_NE(controller, nullptr);
        view = controller->drawView;
        prompt = controller->finishView;
    }
    // GameEvents is reached through static calls and so outlives the fixture; without this, one
    // test's events state could reach into the next.
    void TearDown() override { GameEvents::Dispose(); }

    // Builds the three sprites from one name: "anchor" gives anchor.png, anchor_outline.png and
    // anchor_mask.png. The event is published before the screen is shown, so the tools are set up
    // by the time the view opens, and the closing step lets one frame run on the result. The index
    // comes back as the "Level" parameter of the analytics.
    void Select(const std::string& name, ColorSelection colour, GunWidth width, int index = 4) {
        GameEvents::TattooSelected selected;
        selected.index = index;
        std::string folder = "Resources/Tattoos/Flash/" + name;
        selected.tattooData.tattoo = DynamicSprite(folder + ".png", resources);
        selected.tattooData.outline = DynamicSprite(folder + "_outline.png", resources);
        selected.tattooData.mask = DynamicSprite(folder + "_mask.png", resources);
        selected.tattooData.baseColorSelection = colour;
        selected.tattooData.gunWidthSelection = width;
        GameEvents::Publish(selected);
        view->Show();
        engine.Step(kStep);
    }
    void Run(double seconds) {
        // Rounds to the nearest whole step. Plain truncation would turn a quotient such as 8.9999
        // into 8 steps and lose a frame, which matters to the tests that stop just before or after
        // a time limit.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) engine.Step(kStep);
    }
    void Press(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        // Calls the handlers at once, without queued input or an engine step. The effect can be
        // checked on the next line, but no touch is registered, so tests about touches queue
        // pointer input instead.
        button->onClick.Invoke();
    }
    bool CanDraw() const { return Penwork::Drawable::Instance->Can_Draw; }
    const std::shared_ptr<engine::Sprite>& Icon(engine::ui::Button* button) const {
        return button->GetComponent<engine::ui::Image>()->sprite;
    }
    // The analytics events and messages of the trace since `from`, by name.
    std::vector<std::string> Names(const char* type, size_t from = 0) const {
        std::vector<std::string> names;
        // A mark equal to trace.size() is valid and yields an empty list. The order of the trace
        // is kept, which lets tests check which message came first.
        for (size_t i = from; i < trace.size(); ++i)
            if (trace[i]["type"] == type) names.push_back(trace[i]["name"]);
        return names;
    }
    std::vector<nlohmann::json> Analytics(const std::string& name, size_t from = 0) const {
        std::vector<nlohmann::json> found;
        // Collects only the params object of each match. A parameter is itself an object, so
        // callers read its content under "value".
        for (size_t i = from; i < trace.size(); ++i)
            if (trace[i]["type"] == "analytics" && trace[i]["name"] == name)
                found.push_back(trace[i]["params"]);
        return found;
    }
};

// --- Tattoo selection and tools -------------------------------------------------------------

TEST_F(DrawScreen, SelectingATattooReportsItsColourThenItsWidthAndSetsThePen) {
    Boot();
    size_t from = trace.size();
    Select("anchor", ColorSelection::Red, GunWidth::Big, 6);

    auto tools = Analytics("Tool Selection", from);
    // The exact count comes first because the checks below index the list: entry 0 is the colour
    // report and entry 1 the width report, and a third report would be an error too.
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0]["Color"]["value"], "RED");
    EXPECT_EQ(tools[1]["Thickness"]["value"], 3);
    EXPECT_EQ(tools[0]["Content ID"]["value"], "anchor");
    EXPECT_EQ(tools[0]["Level"]["value"], 6);
    EXPECT_EQ(Penwork::Drawable::Pen_Colour, Color::From32({255, 0, 0, 255}));
    EXPECT_EQ(Penwork::Drawable::Pen_Width, DrawViewController::PenWidthLarge);
    // The width panel is open and its icon says so.
    EXPECT_TRUE(controller->brushWidthView->bg->activeSelf());
    EXPECT_FALSE(controller->brushColorView->bg->activeSelf());
    EXPECT_EQ(Icon(view->brushWidth), controller->brushSizeOn);
    EXPECT_EQ(Icon(view->brushColor), controller->brushColorOff);
    // The tattoo's mask is in the canvas's mask layer.
    auto mask = resources->LoadSprite("Tattoos/Flash/anchor_mask");
    // Stops here if the mask did not load, since the comparison below dereferences both the sprite
    // and its texture.
    ASSERT_TRUE(mask && mask->texture);
    EXPECT_EQ(controller->maskImg->GetPixels32(), mask->texture->GetPixels32());
}

TEST_F(DrawScreen, ATattooWithoutAMaskLeavesNothingProtected) {
    Boot();
    // One coloured pixel is planted first. On a layer that was still blank, the check below would
    // pass even if the selection cleared nothing.
    controller->maskImg->SetPixel32(3, 3, {168, 0, 255, 255});
    GameEvents::TattooSelected selected;
    selected.tattooData.tattoo = DynamicSprite("Resources/Tattoos/Flash/anchor.png", resources);
    GameEvents::Publish(selected);
    for (const engine::Color32& p : controller->maskImg->GetPixels32())
        ASSERT_EQ(p, (engine::Color32{0, 0, 0, 0}));
}

TEST_F(DrawScreen, ChoosingAColourReturnsToTheWidthPanelAndTheColourButtonToggles) {
    Boot();
    Select("anchor", ColorSelection::Black, GunWidth::Medium);
    Press(view->brushColor);
    EXPECT_TRUE(controller->brushColorView->bg->activeSelf());
    EXPECT_EQ(Icon(view->brushColor), controller->brushColorOn);
    // Pressing it again goes back to the widths.
    Press(view->brushColor);
    EXPECT_FALSE(controller->brushColorView->bg->activeSelf());
    EXPECT_TRUE(controller->brushWidthView->bg->activeSelf());

    Press(view->brushColor);
    size_t from = trace.size();
    // Goes through the swatch's own button rather than SelectItem, so the wiring of the button is
    // covered as well. Swatch 9 must give the pen {253, 130, 0} and be reported as "ORG".
    controller->brushColorView->btns[9].btn->onClick.Invoke();
    EXPECT_EQ(Penwork::Drawable::Pen_Colour, Color::From32({253, 130, 0, 255}));
    EXPECT_EQ(Analytics("Tool Selection", from).at(0)["Color"]["value"], "ORG");
    EXPECT_FALSE(controller->brushColorView->bg->activeSelf());
    EXPECT_TRUE(controller->brushWidthView->bg->activeSelf());
    // The mark moved to the chosen swatch alone.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(controller->brushColorView->btns[i].selection->gameObject().activeSelf(), i == 9);
}

TEST_F(DrawScreen, TheLargeNeedleSwitchesAnEraserToBlackAndOpensTheColours) {
    Boot();
    Select("anchor", ColorSelection::Blue, GunWidth::Small);
    // The tattoo was selected with the small width, so the medium width expected below shows that
    // switching to the eraser sets the width as well as the colour.
    Press(view->brushType);
    ASSERT_EQ(Penwork::Drawable::Pen_Colour, Color::From32(DrawViewController::eraserColour));
    EXPECT_EQ(Penwork::Drawable::Pen_Width, DrawViewController::PenWidthMedium);
    EXPECT_EQ(Icon(view->brushType), controller->brushTypeOn);

    controller->brushWidthView->SelectItem(2);
    EXPECT_EQ(Penwork::Drawable::Pen_Colour, Color::Black());
    EXPECT_EQ(Penwork::Drawable::Pen_Width, DrawViewController::PenWidthLarge);
    EXPECT_TRUE(controller->brushColorView->bg->activeSelf());
    EXPECT_TRUE(controller->brushColorView->btns[0].selection->gameObject().activeSelf());

    // With ink on the pen the large needle changes nothing else.
    Press(view->brushWidth);
    // Picking swatch 4 gives the pen a real colour and closes the colour panel. The large needle
    // chosen next must then keep that colour and leave the panel closed, unlike the same choice
    // made with the eraser.
    controller->brushColorView->SelectItem(4);
    controller->brushWidthView->SelectItem(2);
    EXPECT_EQ(Penwork::Drawable::Pen_Colour, Color::From32({254, 223, 0, 255}));
    EXPECT_FALSE(controller->brushColorView->bg->activeSelf());
}

// --- The done button's pulse ----------------------------------------------------------------

TEST_F(DrawScreen, TheDoneButtonPulsesFromSixtyPercentWhileTheScreenShows) {
    Boot();
    Select("anchor", ColorSelection::Black, GunWidth::Medium);
    struct Case {
        float score;
        bool pulses;
    };
    // 59.99 and 60 pin the limit as inclusive, and 140 shows that a score above 100 still counts.
    // NaN compares false with everything, so a test written as "not below 60" would light the
    // button where "at least 60" does not.
    for (Case c : {Case{59.99f, false}, Case{60, true}, Case{140, true}, Case{-20, false},
                   Case{std::numeric_limits<float>::quiet_NaN(), false}}) {
        SCOPED_TRACE(c.score);
        // Put out before each case, so that the pulse lit by 140 cannot be mistaken for the answer
        // to -20.
        view->doneAnimator->SetEnabled(false);
        controller->OnScore(c.score);
        EXPECT_EQ(controller->DonePulseOn(), c.pulses);
    }
    view->doneAnimator->SetEnabled(false);
    // With the screen hidden, even 95 must not start the pulse, although the score alone would be
    // enough.
    view->bg->SetActive(false);
    controller->OnScore(95);
    EXPECT_FALSE(controller->DonePulseOn());
}

TEST_F(DrawScreen, ThePeriodicCheckLightsTheDoneButtonAndAResetPutsItOut) {
    Boot();
    Select("anchor", ColorSelection::Black, GunWidth::Medium);
    // Nothing drawn: the checks run and score nothing.
    Run(6);
    EXPECT_FALSE(controller->DonePulseOn());

    // A perfect drawing: the committed layer holds the reference itself.
    auto drawing = controller->drawImg->sprite->texture;
    // Copies the reference pixels straight into the committed layer, so no stroke has to be
    // simulated. Apply follows because the pixels are written on the CPU side first.
    drawing->SetPixels32(controller->originalImg->sprite->texture->GetPixels32());
    drawing->Apply();
    Run(5.8);
    EXPECT_TRUE(controller->DonePulseOn());

    Press(view->resetBtn);
    EXPECT_EQ(prompt->titleText->text, "RESET?");
    size_t from = trace.size();
    Press(prompt->yesBtn);
    EXPECT_FALSE(controller->DonePulseOn());
    // Besides stopping the pulse, a reset has to leave the button at its resting position, not
    // wherever the animation had it.
    EXPECT_EQ(view->done->GetComponent<engine::ui::RectTransform>()->anchoredPosition,
              (engine::Vec2{143, 66}));
    EXPECT_EQ(Analytics("Level Reset", from).size(), 1u);
}

// --- Prompts --------------------------------------------------------------------------------

TEST_F(DrawScreen, ADeclinedPromptResumesDrawingAfterAFifthOfASecond) {
    Boot();
    Select("anchor", ColorSelection::Black, GunWidth::Medium);
    struct Case {
        engine::ui::Button* opener;
        const char* title;
        bool byEscape;
    };
    // The prompts run one after another on the same screen, so each case also proves that the one
    // before it left the prompt usable. The third case opens the finish prompt again but closes it
    // with the Escape key, which needs an engine step to be read.
    for (Case c : {Case{view->done, "FINISH?", false}, Case{view->resetBtn, "RESET?", false},
                   Case{view->done, "FINISH?", true}}) {
        SCOPED_TRACE(std::string(c.title) + (c.byEscape ? " by escape" : ""));
        Press(c.opener);
        EXPECT_FALSE(CanDraw());
        EXPECT_TRUE(prompt->bg->activeSelf());
        EXPECT_EQ(prompt->titleText->text, c.title);
        if (c.byEscape) {
            engine.input().QueueKey(engine::Key::Escape);
            engine.Step(kStep);
        } else {
            Press(prompt->noBtn);
        }
        // The two runs bracket the fifth of a second: still blocked after 0.15 s, free after 0.25
        // s. IsOpen is already false at that point, while the background may stay active a little
        // longer and is only required to be gone after another 0.5 s.
        Run(0.15);
        EXPECT_FALSE(CanDraw());
        Run(0.1);
        EXPECT_TRUE(CanDraw());
        EXPECT_FALSE(prompt->IsOpen());
        Run(0.5);
        EXPECT_FALSE(prompt->bg->activeSelf());
    }
}

TEST_F(DrawScreen, APromptOpenedBeforeTheLastOneResumedStaysOpen) {
    Boot();
    Select("anchor", ColorSelection::Black, GunWidth::Medium);
    Press(view->done);
    Press(prompt->noBtn);
    // The first prompt's resume is still pending here, at 0.1 of its 0.2 s. The full second run
    // after reopening lets that old delay expire, and it must neither close the new prompt nor
    // allow drawing again.
    Run(0.1);
    Press(view->done);
    Run(1);
    EXPECT_TRUE(prompt->bg->activeSelf());
    EXPECT_TRUE(prompt->IsOpen());
    EXPECT_FALSE(CanDraw());
}

TEST_F(DrawScreen, AcceptingFinishAsksForAnInterstitialThenCompletesTheTattoo) {
    Boot();
    Select("anchor", ColorSelection::Black, GunWidth::Medium);
    Press(view->done);
    size_t from = trace.size();
    Press(prompt->yesBtn);
    auto messages = Names("message", from);
    // Guards the two index reads below. Only the order of the first two messages is fixed; further
    // ones may follow.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "CheckInterstitial");
    EXPECT_EQ(messages[1], "TattooCompleted");
    // The drawing flag is given back although the screen is now hidden, so the pause set by the
    // prompt does not carry over to the next tattoo.
    EXPECT_TRUE(CanDraw());
    EXPECT_FALSE(view->bg->activeSelf());
    EXPECT_FALSE(view->drawable->activeSelf());
}

// --- Eraser ---------------------------------------------------------------------------------

TEST_F(DrawScreen, ARewardedVideoUnlocksTheEraserForTheLevel) {
    Boot();
    Run(3);  // the ad SDK starts and loads a rewarded ad
    Select("anchor", ColorSelection::Black, GunWidth::Small);
    ASSERT_TRUE(controller->sdkInitializer->IsRewardedAdReady());
    size_t from = trace.size();
    // Taken before the press and compared at the end: handlers added for this one video must be
    // gone after the reward. Left behind, they would run again at the next reward.
    const size_t listening = SDKInitializer::OnRewardDone.Count();
    Press(view->watchAdForErase);
    EXPECT_EQ(Analytics("rv_start", from).size(), 1u);
    ASSERT_TRUE(ads->FinishShowingAd());
    engine.Step(kStep);

    EXPECT_EQ(Analytics("rv_click", from).at(0)["Placement Name"]["value"], "Unlock Erase Tool");
    EXPECT_EQ(Analytics("rv_complete", from).size(), 1u);
    auto messages = Names("message", from);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "RewardedVideoWatched"), messages.end());
    EXPECT_FALSE(view->watchAdForErase->gameObject().activeSelf());
    EXPECT_EQ(Penwork::Drawable::Pen_Colour, Color::From32(DrawViewController::eraserColour));
    EXPECT_EQ(SDKInitializer::OnRewardDone.Count(), listening);

    // The next tattoo has to unlock it again.
    Select("anchor", ColorSelection::Black, GunWidth::Small);
    EXPECT_TRUE(view->watchAdForErase->gameObject().activeSelf());
}

TEST_F(DrawScreen, WithoutARewardedVideoTheEraserStaysLocked) {
    Boot();
    // Has to come before the run below, during which the SDK would otherwise load its rewarded ad.
    ads->SetLoadMode(engine::AdFormat::Rewarded, engine::AdMediation::LoadMode::Fail);
    Run(3);
    Select("anchor", ColorSelection::Black, GunWidth::Small);
    size_t from = trace.size();
    const size_t listening = SDKInitializer::OnRewardDone.Count();
    Press(view->watchAdForErase);
    // The press is still reported as a click, but the list must hold nothing else: no rv_start,
    // because no video begins.
    EXPECT_EQ(Names("analytics", from), (std::vector<std::string>{"rv_click"}));
    EXPECT_EQ(SDKInitializer::OnRewardDone.Count(), listening);
    EXPECT_TRUE(view->watchAdForErase->gameObject().activeSelf());
}

TEST_F(DrawScreen, AVideoThatFailsToShowUnlocksNothingAndLetsGoOfItsHandlers) {
    Boot();
    Run(3);
    Select("anchor", ColorSelection::Black, GunWidth::Small);
    // Here the ad is loaded and only its display fails, so the press gets further than it does
    // without an ad. Both handler lists are counted, since success and failure each have their own
    // and both must return to their old size.
    ads->FailNextDisplay(engine::AdFormat::Rewarded);
    const size_t listening = SDKInitializer::OnRewardDone.Count();
    const size_t failing = SDKInitializer::OnRewardFailed.Count();
    Press(view->watchAdForErase);
    Run(0.5);
    EXPECT_EQ(SDKInitializer::OnRewardDone.Count(), listening);
    EXPECT_EQ(SDKInitializer::OnRewardFailed.Count(), failing);
    EXPECT_TRUE(view->watchAdForErase->gameObject().activeSelf());
    EXPECT_EQ(Penwork::Drawable::Pen_Colour, Color::Black());
}

// --- Frame: hand hint, escape, left hand -----------------------------------------------------

TEST_F(DrawScreen, TheHandHintShowsFiveSecondsAfterTheLastTouchAndHidesAtTheNext) {
    Boot();
    Select("anchor", ColorSelection::Black, GunWidth::Medium);
    engine.input().QueuePointerDown({560, 1400});
    engine.Step(kStep);
    engine.input().QueuePointerUp();
    engine.Step(kStep);
    // Counts from the step after the release: 4.8 s is short of the five seconds, and the 0.3 s
    // below brings it to 5.1.
    Run(4.8);
    EXPECT_FALSE(view->handAnim->activeSelf());
    Run(0.3);
    EXPECT_TRUE(view->handAnim->activeSelf());
    engine.input().QueuePointerDown({560, 1400});
    engine.Step(kStep);
    EXPECT_FALSE(view->handAnim->activeSelf());
}

TEST_F(DrawScreen, OnTheTutorialLevelsNeitherTheHandHintNorEscapeDoAnything) {
    Boot(1);
    Select("anchor", ColorSelection::Black, GunWidth::Medium);
    Press(view->brushColor);
    engine.input().QueueKey(engine::Key::Escape);
    engine.Step(kStep);
    EXPECT_TRUE(controller->brushColorView->bg->activeSelf());
    // Even a declined prompt does not bring the hint on a tutorial level.
    Press(view->done);
    Press(prompt->noBtn);
    // Longer than the five seconds after which the hint appears on later levels, so its absence is
    // due to the level and not to too short a wait.
    Run(6);
    EXPECT_FALSE(view->handAnim->activeSelf());
}

TEST_F(DrawScreen, EscapeReturnsToTheWidthPanelAndLeftHandPlayMirrorsTheGun) {
    Boot();
    Select("anchor", ColorSelection::Black, GunWidth::Medium);
    Press(view->brushColor);
    engine.input().QueueKey(engine::Key::Escape);
    engine.Step(kStep);
    EXPECT_TRUE(controller->brushWidthView->bg->activeSelf());
    EXPECT_EQ(view->brush->transform.localScale.x, 1);
    SaveKeys::LeftHandControl.Write(*store, 1);
    // The setting is changed in the store alone; one frame is enough for the gun to pick it up.
    engine.Step(kStep);
    EXPECT_EQ(view->brush->transform.localScale.x, -1);
}

TEST_F(DrawScreen, LeftHandPlayMovesTheToolsToTheOtherSideAndBack) {
    Boot();
    Select("anchor", ColorSelection::Black, GunWidth::Medium);
    // For the two brush buttons the parent objects are measured, because the group moves as a
    // whole; done and reset are measured themselves.
    std::vector<engine::GameObject*> tools = {
        view->brushWidth->gameObject().parent(), view->brushOn->gameObject().parent(),
        &view->done->gameObject(), &view->resetBtn->gameObject()};
    auto centre = [](engine::GameObject* o) {
        return engine::ui::RectTransform::PlacementOf(*o).ScreenRect().center().x;
    };
    std::vector<float> right;
    for (engine::GameObject* o : tools) right.push_back(centre(o));
    float width = engine.platform().screenSize.x;
    // Left-handed, a tool's centre is reflected across the screen: on a screen 1000 wide, 900
    // becomes 100. The second pass, with 0, must bring each tool back to its first place, which
    // would fail if the mirroring built up from pass to pass.
    for (int leftHanded : {1, 0}) {
        SCOPED_TRACE("LeftHandControl " + std::to_string(leftHanded));
        SaveKeys::LeftHandControl.Write(*store, leftHanded);
        engine.Step(kStep);
        for (size_t i = 0; i < tools.size(); ++i)
            EXPECT_NEAR(centre(tools[i]), leftHanded ? width - right[i] : right[i], 0.5f)
                << tools[i]->Path();
    }
    // Switched at home, before the next tattoo opens the screen.
    view->Hide();
    // Changed while the screen is hidden, so the layout has to be right when the screen opens
    // again and not only when the setting changes in view.
    SaveKeys::LeftHandControl.Write(*store, 1);
    engine.Step(kStep);
    Select("anchor", ColorSelection::Black, GunWidth::Medium);
    Run(1);
    for (size_t i = 0; i < tools.size(); ++i)
        EXPECT_NEAR(centre(tools[i]), width - right[i], 0.5f) << tools[i]->Path();
}

// --- Tutorials ------------------------------------------------------------------------------

bool AllInteractable(const std::vector<engine::ui::Button*>& buttons, bool value) {
    // With value false this means that each button is disabled, not merely that some button is. An
    // empty list passes for either value.
    for (engine::ui::Button* b : buttons)
        if (b->interactable != value) return false;
    return true;
}

TEST_F(DrawScreen, TheFirstLessonWaitsForTheMediumNeedleThenATouchOfTheSkin) {
    Boot(0);
    Select("anchor", ColorSelection::Black, GunWidth::Medium);
    controller->StartFirstOBStep();
    EXPECT_FALSE(CanDraw());
    EXPECT_TRUE(AllInteractable(view->obButtons, false));
    EXPECT_TRUE(view->obOverlayBG->activeSelf());

    // Touching the skin before the needle changes nothing.
    view->cancelBtn->onPointerDown.Invoke();
    EXPECT_FALSE(CanDraw());

    Press(view->obMediumSize);
    EXPECT_FALSE(view->ob1ButtonHighlight->activeSelf());
    EXPECT_TRUE(view->drawOB->activeSelf());
    // The same touch that was ignored above now ends the lesson, because the medium needle has
    // been chosen in between.
    view->cancelBtn->onPointerDown.Invoke();
    EXPECT_TRUE(CanDraw());
    EXPECT_FALSE(view->drawOB->activeSelf());
    EXPECT_TRUE(AllInteractable(view->obButtons, true));
    // Both lesson handlers are gone: the medium button no longer runs the lesson.
    Press(view->obMediumSize);
    EXPECT_FALSE(view->drawOB->activeSelf());
    // The one handler left is not the lesson's; a count of 2 would mean that the lesson still
    // listened to touches of the skin.
    EXPECT_EQ(view->cancelBtn->onPointerDown.Count(), 1u);
}

TEST_F(DrawScreen, TheFillLessonWaitsForTheLargeNeedleAndEndsWithFinishFillOB) {
    Boot(1);
    Select("anchor", ColorSelection::Red, GunWidth::Big);
    controller->StartFillFirstOBStep();
    EXPECT_FALSE(CanDraw());
    // Of the two needle buttons only the large one can be pressed, which leads the player to the
    // step the lesson waits for.
    EXPECT_FALSE(view->obMediumSize->interactable);
    EXPECT_TRUE(view->obFillSize->interactable);
    Press(view->obFillSize);
    EXPECT_TRUE(CanDraw());
    EXPECT_TRUE(view->fillOB->activeSelf());
    EXPECT_TRUE(view->fillHandOB->activeSelf());
    EXPECT_FALSE(view->obOverlayBG->activeSelf());
    // Choosing the needle lets drawing start but keeps the fill hints up. They go, and the other
    // buttons come back, only with this call, which the test makes itself since it draws nothing.
    controller->FinishFillOB();
    EXPECT_FALSE(view->fillOB->activeSelf());
    EXPECT_TRUE(view->obMediumSize->interactable);
    EXPECT_TRUE(AllInteractable(view->obButtons, true));
}

// --- The views ------------------------------------------------------------------------------

TEST(PointerListener, APressOnAListenerThatTakesNoInputEndsInsteadOfBeginning) {
    engine::Engine engine;
    engine.scenes().AddToBuild("T", [](engine::Scene& s) {
        s.CreateObject("L").AddComponent<PointerListener>();
    });
    engine.scenes().LoadScene("T");
    // One step runs after the load before the scene's root object is looked up and used.
    engine.Step(kStep);
    auto* listener = engine.scenes().current()->Roots().front()->GetComponent<PointerListener>();
    std::vector<std::string> heard;
    listener->onPointerDown.Connect(*listener, [&] { heard.push_back("down"); });
    listener->onPointerExit.Connect(*listener, [&] { heard.push_back("exit"); });
    engine::ui::PointerEvent event;
    listener->OnPointerDown(event);
    listener->OnPointerUp(event);
    listener->OnPointerExit(event);
    listener->interactable = false;
    listener->OnPointerDown(event);
    listener->OnPointerUp(event);
    // Five calls are heard as three events: down and exit while the listener takes input, then
    // exit in place of down for the press made after interactable was cleared.
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "exit", "exit"}));
    EXPECT_FALSE(listener->clicked);
}

}  // namespace
