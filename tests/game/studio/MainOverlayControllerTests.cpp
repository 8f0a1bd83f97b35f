/*
 * Tests the home overlay's controller against a real engine, with a hand-built scene instead of
 * the game's full one. HomeScene seeds the store, installs the services, builds the overlay and
 * runs one frame; a test then publishes game events or invokes button clicks, steps time with Run,
 * and reads the view, the camera and the collected trace. Messages and analytics pile up from
 * scene start, so tests that count from a later point clear them first. The reward lists, the ad
 * unit id and the event hub are static and outlive a scene, which is why some tests compare
 * handler counts before and after.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Camera.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/CrossPromo.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/base/AudioManager.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/HomeOverlay.h"
#include "game/services/Marketing.h"
#include "game/services/SDKInitializer.h"
#include "game/studio/MainOverlayController.h"
#include "game/studio/MainOverlayView.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Differs from the camera's starting size of 12, so a finished zoom can be told from one that
// never ran.
constexpr float kZoomSize = 4;

// A game scene with the hub, the audio manager, the ad service over its stand-ins, a studio
// camera and the home overlay as its builder makes it. Every published message and analytics
// event is collected from the trace.
struct HomeScene {
    // Must stay the first member: members are initialised in order of declaration, and ads is
    // installed into this engine.
    engine::Engine engine;
    engine::AdMediation& ads = engine::AdMediation::Install(engine);
    MainOverlayView* view = nullptr;
    MainOverlayController* controller = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<nlohmann::json> messages;
    std::vector<nlohmann::json> analytics;

    // seed: writes to the store before the scene starts; extra: runs after the builder.
    explicit HomeScene(std::function<void(engine::KeyValueStore&)> seed = {},
                       std::function<void(engine::Scene&, MainOverlayView&)> extra = {}) {
        engine::Log::SetEcho(false);
        engine.Set(engine::KeyValueStore::OpenInMemory());
        // The seed needs the store in place, and has to write before the scene loads, or start-up
        // would read the defaults.
        if (seed) seed(store());
        engine.Set(std::make_unique<engine::AudioEngine>());
        engine::AnalyticsLog::Install(engine, {});
        engine::SocialSdk::Install(engine);
        engine::CrossPromo::Install(engine).Init();
        SDKInitializer::rewardedAdUnitId = "fedcba9876543210";
        // Set before the scene loads, so messages sent during start-up are collected too. The sink
        // holds this, so a HomeScene has to stay at one address.
        engine.SetTraceSink([this](const nlohmann::json& e) {
            if (e["type"] == "message") messages.push_back(e);
            if (e["type"] == "analytics") analytics.push_back(e);
        });
        engine.scenes().AddToBuild("Game", [this, extra](engine::Scene& s) {
            GameSceneParts parts;
            parts.scene = &s;
            auto& hub = s.CreateObject("GameManager").AddComponent<GameManager>();
            parts.hub = &hub;
            hub.audioManager = &s.CreateObject("AudioManager").AddComponent<AudioManager>();
            auto& sdk = s.CreateObject("SDKInitializer").AddComponent<SDKInitializer>();
            sdk.audioManager = hub.audioManager;
            hub.adService = &sdk;
            hub.sdkInitializer = &sdk;
            auto& cameraObject = s.CreateObject("Main Camera");
            cameraObject.tag = "MainCamera";
            // The start at (0, 0) with size 12 differs from the skin camera's (1, 2) and size 4 in
            // each value the tests read.
            cameraObject.transform.localPosition = {0, 0, -10};
            camera = &cameraObject.AddComponent<engine::Camera>();
            camera->orthographicSize = 12;
            parts.camera = camera;
            parts.skinCameraPosition = {1, 2, -10};
            parts.skinCameraSize = kZoomSize;
            auto& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::ui::RectTransform>();
            canvas.AddComponent<engine::ui::Canvas>();
            parts.canvas = &canvas;
            // The builder reads the hub, camera and canvas from parts and leaves the view and
            // controller there, so those two can be picked up only after this call.
            BuildHomeOverlay(parts);
            view = parts.mainOverlayView;
            controller = parts.mainOverlayController;
            if (extra) extra(s, *view);
        });
        // An empty scene to switch to, for checking what the overlay leaves behind.
        engine.scenes().AddToBuild("Other", [](engine::Scene&) {});
        engine.scenes().LoadScene("Game");
        engine.Step(kFrame);
    }
    // The body runs before the members are destroyed, so the event hub is disposed while the
    // engine still exists. Both resets concern static state that the next test would otherwise
    // inherit.
    ~HomeScene() {
        SDKInitializer::rewardedAdUnitId.clear();
        GameEvents::Dispose();
    }

    engine::KeyValueStore& store() { return engine.Get<engine::KeyValueStore>(); }
    // Steps whole frames until the time is covered, rounding up: Run(kFrame) is one step and
    // Run(1.5) is 90. The 1e-9 keeps rounding in the summed time from adding a frame.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.Step(kFrame);
    }
    // The ad SDK up, with a rewarded video loaded.
    void InitialiseAds() {
        ads.CompleteInitialization();
        // The extra 0.1 s carries the clock past the end of the load.
        Run(ads.loadSeconds + 0.1);
        // Only the overlay's own events from here on.
        analytics.clear();
    }
    void Click(engine::ui::Button* button) {
        // A fatal assertion leaves only this function: after a null button the calling test goes
        // on, already marked as failed.
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& m : messages) n += m["name"] == name;
        return n;
    }
    // The names keep the order of the events, so comparing the list checks the sequence as well as
    // the content.
    std::vector<std::string> Analytics() const {
        std::vector<std::string> names;
        for (auto& a : analytics) names.push_back(a["name"]);
        return names;
    }
    // Null counts as hidden. Only the object's own flag is read, so the result can be true while a
    // parent is inactive.
    bool Shown(engine::GameObject* object) const { return object && object->activeSelf(); }
    // Takes the view's buttons and other components; for a GameObject pointer the plain overload
    // above is the better match.
    template <class C>
    bool Shown(C* component) const {
        return component && component->gameObject().activeSelf();
    }
};

// --- Countdown ------------------------------------------------------------------------------

TEST(MainOverlayController, TheCountdownShowsWholeMinutesAndSecondsInTwoDigits) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut, not rounded: 59.5 gives 00:59 and 599.99 gives 09:59. Below zero the text
    // stays at 00:00, as the last frame of a countdown can overshoot.
    const Case cases[] = {{300, "05:00"},     {59.5f, "00:59"}, {0.01f, "00:00"}, {61, "01:01"},
                          {599.99f, "09:59"}, {60, "01:00"},    {-0.5f, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(MainOverlayController::CountdownText(c.seconds), c.text) << c.seconds;
}

TEST(MainOverlayController, TheSpecialOfferCountsDownFromFiveMinutesAndHidesAtTheEnd) {
    HomeScene s;
    EXPECT_FALSE(s.Shown(s.view->specialOffer));
    GameEvents::Publish(GameEvents::SpecialOfferActive{});
    ASSERT_TRUE(s.Shown(s.view->specialOffer));
    s.Run(kFrame);
    // With fractions cut, 300 s less one frame would already read 04:59, so the first text has to
    // show the time before that frame is taken off.
    EXPECT_EQ(s.view->specialOfferText->text, "05:00");
    s.Run(1.5);
    // Some 298.5 s are left, which is cut to 04:58.
    EXPECT_EQ(s.view->specialOfferText->text, "04:58");

    // Sets the remaining time directly to avoid stepping through five minutes; 0.01 s is less than
    // a frame, so the next step uses it up.
    s.controller->timeRemaining = 0.01f;
    s.Run(kFrame);
    EXPECT_FALSE(s.Shown(s.view->specialOffer));
}

TEST(MainOverlayController, ALaterOfferAnnouncementKeepsTheTimeThatWasLeft) {
    HomeScene s;
    GameEvents::Publish(GameEvents::SpecialOfferActive{});
    s.Run(10);
    // Opening the offer hides its button but does not end the offer; only the claim further down
    // does.
    s.Click(s.view->specialOffer);
    EXPECT_EQ(s.Count("ShowSpecialOffer"), 1);
    EXPECT_FALSE(s.Shown(s.view->specialOffer));
    // Hidden, the countdown stands still.
    s.Run(5);
    GameEvents::Publish(GameEvents::SpecialOfferActive{});
    s.Run(kFrame);
    // 300 - 10 = 290 s, or 04:50. Had the five hidden seconds counted, this would read 04:45.
    EXPECT_EQ(s.view->specialOfferText->text, "04:50");

    // A claim drops the time that was left, so the next announcement starts again from the full
    // five minutes.
    GameEvents::Publish(GameEvents::SpecialOfferClaimed{});
    EXPECT_FALSE(s.Shown(s.view->specialOffer));
    GameEvents::Publish(GameEvents::SpecialOfferActive{});
    s.Run(kFrame);
    EXPECT_EQ(s.view->specialOfferText->text, "05:00");
}

// --- Start-up -------------------------------------------------------------------------------

TEST(MainOverlayController, StartUpShowsTheTotalsAndTheButtonsTheProgressAllows) {
    struct Case {
        int lvlDone;
        bool bottom, bookOpen;
    };
    // The row of buttons needs one finished level and the tattoo book needs two, so 0, 1 and 2
    // cover both thresholds.
    for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE("LvlDone " + std::to_string(c.lvlDone));
        // Two separate sprites, made anew for each case, so that comparing pointers tells which
        // one the book was given.
        auto enabled = std::make_shared<engine::Sprite>();
        auto disabled = std::make_shared<engine::Sprite>();
        HomeScene s(
            [&](engine::KeyValueStore& kv) {
                SaveKeys::LvlDone.Write(kv, c.lvlDone);
                SaveKeys::TotalStars.Write(kv, 17);
                // The currency is stored as text, unlike the integer stars, and comes out with a
                // thousands separator.
                SaveKeys::StandardCurrency.Write(kv, "1234");
            },
            [&](engine::Scene& scene, MainOverlayView& view) {
                // The hook runs inside the scene builder, so the book, its badge and both sprites
                // are on the view before the constructor steps the first frame.
                auto& book = scene.CreateObject("Book", view.bottomBtn);
                book.AddComponent<engine::ui::RectTransform>();
                book.AddComponent<engine::ui::Image>();
                view.tattooBook = &book.AddComponent<engine::ui::Button>();
                view.bookNotification = &scene.CreateObject("Badge", &book);
                view.tattooBookEnabled = enabled;
                view.tattooBookDisabled = disabled;
            });
        EXPECT_EQ(s.view->currencyText->text, "1,234");
        EXPECT_EQ(s.view->starText->text, "17");
        EXPECT_EQ(s.Shown(s.view->bottomBtn), c.bottom);
        EXPECT_EQ(s.view->tattooBook->interactable, c.bookOpen);
        EXPECT_EQ(s.view->tattooBook->GetComponent<engine::ui::Image>()->sprite,
                  c.bookOpen ? enabled : disabled);
        EXPECT_EQ(s.Shown(s.view->bookNotification), c.bookOpen);
    }
}

// --- Buttons and messages -------------------------------------------------------------------

TEST(MainOverlayController, TheStartButtonCallsTheNextCustomerAndHidesTheBottomButtons) {
    // With levels done the row starts out visible, so its being hidden afterwards is the work of
    // the click.
    HomeScene s([](engine::KeyValueStore& kv) { SaveKeys::LvlDone.Write(kv, 3); });
    ASSERT_TRUE(s.Shown(s.view->bottomBtn));
    s.Click(s.view->startTatoo);
    EXPECT_EQ(s.Count("CharacterReset"), 1);
    EXPECT_FALSE(s.Shown(s.view->bottomBtn));
}

TEST(MainOverlayController, BackHomeShowsTheBottomButtonsUnlessAVipCustomerIsDue) {
    for (int vip : {0, 1}) {
        SCOPED_TRACE("VIP " + std::to_string(vip));
        HomeScene s([vip](engine::KeyValueStore& kv) {
            SaveKeys::LvlDone.Write(kv, 3);
            SaveKeys::VIP.Write(kv, vip);
        });
        // Hides the row first; otherwise the case without a VIP would pass even if BackToHome did
        // nothing.
        GameEvents::Publish(GameEvents::CharacterReset{});
        ASSERT_FALSE(s.Shown(s.view->bottomBtn));
        GameEvents::Publish(GameEvents::BackToHome{});
        EXPECT_EQ(s.Shown(s.view->bottomBtn), vip == 0);
    }
}

TEST(MainOverlayController, BackFromTheDrawingRelaysTheScoreToTheLeavingCustomer) {
    HomeScene s([](engine::KeyValueStore& kv) { SaveKeys::LvlDone.Write(kv, 1); });
    // The star display is hidden and the stored total changed behind the overlay's back, so the
    // checks at the end show that the event itself re-reads the store and brings the display back.
    s.view->starsGo->SetActive(false);
    SaveKeys::TotalStars.Write(s.store(), 9);
    GameEvents::Publish(GameEvents::BackFromDrwaing{0.82f});

    ASSERT_EQ(s.Count("CharacterLeave"), 1);
    // The count above guarantees one match, so the check inside the loop cannot be skipped
    // silently.
    for (auto& m : s.messages) {
        if (m["name"] == "CharacterLeave") {
            EXPECT_FLOAT_EQ(m["fields"]["stars"].get<float>(), 0.82f);
        }
    }
    EXPECT_EQ(s.view->starText->text, "9");
    EXPECT_TRUE(s.Shown(s.view->starsGo));
}

// --- Level entry ----------------------------------------------------------------------------

TEST(MainOverlayController, ASelectedTattooZoomsInAfterASecondAndShowsTheHintOnceLearned) {
    // One finished level is not enough for the hint button and two are, so the pair sits on either
    // side of the limit.
    for (int lvlDone : {1, 2}) {
        SCOPED_TRACE("LvlDone " + std::to_string(lvlDone));
        HomeScene s([lvlDone](engine::KeyValueStore& kv) { SaveKeys::LvlDone.Write(kv, lvlDone); });
        GameEvents::Publish(GameEvents::TattooSelected{4, {}});
        // Just short of the one-second delay: the buttons are still there and the camera has not
        // moved.
        s.Run(0.9);
        EXPECT_TRUE(s.Shown(s.view->bottomBtn));
        EXPECT_FLOAT_EQ(s.camera->orthographicSize, 12);

        // The second, the 0.2 s pause, the third of a second of fade and a margin.
        s.Run(0.1 + 0.2 + 0.4);
        EXPECT_FALSE(s.Shown(s.view->bottomBtn));
        EXPECT_FALSE(s.Shown(s.view->starsGo));
        EXPECT_EQ(s.Count("HideTattooRef"), 1);
        EXPECT_EQ(s.Shown(s.view->hintBtn), lvlDone > 1);
        // By now 2.1 s have passed since the selection, enough for the camera to arrive at the
        // skin position.
        s.Run(0.5);
        EXPECT_FLOAT_EQ(s.camera->orthographicSize, kZoomSize);
        EXPECT_FLOAT_EQ(s.camera->transform().localPosition.x, 1);
        EXPECT_FLOAT_EQ(s.camera->transform().localPosition.y, 2);
        EXPECT_EQ(s.controller->tattooIndex, 4);

        // Going home takes the camera back to the size and position it had before the zoom, not to
        // fixed values of the skin view.
        GameEvents::Publish(GameEvents::BackToHome{});
        s.Run(0.6);
        EXPECT_FLOAT_EQ(s.camera->orthographicSize, 12);
        EXPECT_FLOAT_EQ(s.camera->transform().localPosition.y, 0);
    }
}

TEST(MainOverlayController, ARestartReopensTheSameTattooAtOnceWithoutASecondLevel) {
    HomeScene s([](engine::KeyValueStore& kv) { SaveKeys::LvlDone.Write(kv, 2); });
    GameEvents::Publish(GameEvents::TattooSelected{6, {}});
    // Long enough for the first entry to finish, so nothing of it can still fire after the
    // messages are cleared.
    s.Run(2);
    GameEvents::Publish(GameEvents::TattooCompleted{});
    EXPECT_FALSE(s.Shown(s.view->hintBtn));
    // The first entry already sent TattooSelected and HideTattooRef; without this the counts below
    // would include them.
    s.messages.clear();

    GameEvents::Publish(GameEvents::RestartLevel{});
    // In the same frame: the re-sent selection, the bubble closed, the hint back.
    ASSERT_EQ(s.Count("TattooSelected"), 1);
    // Entry 0 is the RestartLevel message published above; the selection sent in answer to it
    // comes second and carries the remembered index 6.
    EXPECT_EQ(s.messages[1]["fields"]["index"], 6);
    EXPECT_EQ(s.Count("HideTattooRef"), 1);
    EXPECT_TRUE(s.Shown(s.view->hintBtn));
    // The flag must be down again once the restart is over, or the selection of tattoo 7 below
    // would go unheard.
    EXPECT_FALSE(s.controller->ignore);
    // No level of its own from the re-sent message.
    s.Run(2);
    EXPECT_EQ(s.Count("HideTattooRef"), 1);
    // The next customer's tattoo is heard again.
    GameEvents::Publish(GameEvents::TattooSelected{7, {}});
    // Read without stepping a frame: the index is taken when the message arrives, not after the
    // delay.
    EXPECT_EQ(s.controller->tattooIndex, 7);
}

// --- Developer switch -----------------------------------------------------------------------

TEST(MainOverlayController, FifteenQuickTapsOnTheDebugButtonSwitchOnDebugMode) {
    struct Case {
        const char* what;
        std::vector<double> taps;  // real seconds after the first tap
        int debugModes;
    };
    // Spreads n taps from 0 to span with both ends included, so 15 taps over 4.9 s are 0.35 s
    // apart. It divides by n - 1, so n must be at least 2.
    auto evenly = [](int n, double span) {
        std::vector<double> t;
        for (int i = 0; i < n; ++i) t.push_back(span * i / (n - 1));
        return t;
    };
    std::vector<double> late = evenly(14, 3);
    late.push_back(5.05);  // resets and does not count
    // Fifteen taps from 5.5 to 6.9 s. Had the tap at 5.05 counted, these would make 16 and, as the
    // second case shows, publish twice.
    for (int i = 0; i < 15; ++i) late.push_back(5.5 + 0.1 * i);
    // The count is not cleared on reaching 15: with 16 taps, the fifteenth and the sixteenth each
    // publish DebugMode.
    const Case cases[] = {
        {"15 taps in 4.9 s", evenly(15, 4.9), 1},
        {"16 taps in 4.9 s", evenly(16, 4.9), 2},
        {"14 taps in 2 s", evenly(14, 2), 0},
        {"14 taps, a reset at 5 s, 15 more", late, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HomeScene s;
        s.Run(0.5);
        const double first = s.engine.time().realtimeSinceStartup;
        // Steps to the first frame at or after each tap's time, so a tap lands at most one frame
        // late: 4.9 s becomes 4.92 s at worst, still inside the five seconds.
        for (double at : c.taps) {
            while (s.engine.time().realtimeSinceStartup - first < at - 1e-6) s.Run(kFrame);
            s.Click(s.view->debugBtn);
        }
        EXPECT_EQ(s.Count("DebugMode"), c.debugModes);
    }
}

TEST(MainOverlayController, WithInfiniteMoneyADebugTapAddsAThousand) {
    HomeScene s([](engine::KeyValueStore& kv) { SaveKeys::StandardCurrency.Write(kv, "500"); });
    Marketing::infiniteMoney = true;
    s.Click(s.view->debugBtn);
    // Switched off straight after the click, as the flag is static and would carry over into later
    // tests.
    Marketing::infiniteMoney = false;
    EXPECT_EQ(s.Count("AddToWallet"), 1);
    // The wallet has the money at once, 500 + 1000; the label is read only after a second of
    // frames.
    EXPECT_EQ(GameManager::Instance->wallet.standardCurrency.Value(), 1500);
    s.Run(1);
    EXPECT_EQ(s.view->currencyText->text, "1,500");
}

// --- Hint video -----------------------------------------------------------------------------

TEST(MainOverlayController, AHintVideoThatPaysShowsTheHint) {
    HomeScene s([](engine::KeyValueStore& kv) { SaveKeys::LvlDone.Write(kv, 2); });
    s.InitialiseAds();
    // No level was entered here, so the button is switched on by hand.
    s.view->hintBtn->gameObject().SetActive(true);
    // Other handlers may already be on this static list, so the test compares with this number
    // instead of expecting it to be empty.
    const size_t listening = SDKInitializer::OnRewardDone.Count();
    s.Click(s.view->hintBtn);
    // The button goes as soon as the video starts, while the hint itself waits for the video to
    // finish.
    EXPECT_FALSE(s.Shown(s.view->hintBtn));
    EXPECT_EQ(s.Count("HintWatched"), 0);
    s.ads.FinishShowingAd();

    EXPECT_EQ(s.Count("RewardedVideoWatched"), 1);
    EXPECT_EQ(s.Count("HintWatched"), 1);
    EXPECT_EQ(s.Analytics(), (std::vector<std::string>{"rv_click", "rv_start", "rv_complete"}));
    // InitialiseAds emptied the list, so entry 0 is the click event.
    EXPECT_EQ(s.analytics[0]["params"]["Placement Name"]["value"], "Hint");
    EXPECT_EQ(SDKInitializer::OnRewardDone.Count(), listening);
}

// InitialiseAds is left out on purpose, so no video is loaded: the click is logged but the button
// stays, and the player can try again.
TEST(MainOverlayController, AHintVideoThatIsNotReadyOnlyCountsTheClick) {
    HomeScene s([](engine::KeyValueStore& kv) { SaveKeys::LvlDone.Write(kv, 2); });
    s.view->hintBtn->gameObject().SetActive(true);
    s.Click(s.view->hintBtn);
    EXPECT_EQ(s.Analytics(), (std::vector<std::string>{"rv_click"}));
    EXPECT_TRUE(s.Shown(s.view->hintBtn));
}

TEST(MainOverlayController, AHintVideoThatFailsGivesNoHint) {
    HomeScene s([](engine::KeyValueStore& kv) { SaveKeys::LvlDone.Write(kv, 2); });
    s.InitialiseAds();
    s.view->hintBtn->gameObject().SetActive(true);
    // The failure has to be armed before the click, since the click is what shows the ad.
    s.ads.FailNextDisplay(engine::AdFormat::Rewarded);
    const size_t failing = SDKInitializer::OnRewardFailed.Count();
    s.Click(s.view->hintBtn);
    EXPECT_EQ(s.Count("HintWatched"), 0);
    EXPECT_EQ(s.Count("RewardedVideoWatched"), 0);
    // A failed display still uses up the button, unlike a video that was not ready.
    EXPECT_FALSE(s.Shown(s.view->hintBtn));
    EXPECT_EQ(SDKInitializer::OnRewardFailed.Count(), failing);
}

TEST(MainOverlayController, AHintVideoClosedEarlyDoesNotPayOutOnALaterVideo) {
    HomeScene s([](engine::KeyValueStore& kv) { SaveKeys::LvlDone.Write(kv, 2); });
    s.InitialiseAds();
    s.Click(s.view->hintBtn);
    ASSERT_TRUE(s.ads.CloseRewardedEarly());
    // Closing the video uses up the loaded ad, so time must pass until the next one is ready.
    s.Run(s.ads.loadSeconds + 0.1);
    // The eraser's video in the same drawing, say.
    ASSERT_TRUE(s.ads.IsRewardedAdReady(SDKInitializer::rewardedAdUnitId));
    // Shown directly, not through the hint button. If the closed video's handler were still
    // listening, this reward would be taken for the hint's.
    s.ads.ShowRewardedAd(SDKInitializer::rewardedAdUnitId);
    s.ads.FinishShowingAd();
    EXPECT_EQ(s.Count("HintWatched"), 0);
}

TEST(MainOverlayController, AnOverlayThatGoesLeavesNoHandlerInTheOutcomeLists) {
    auto s = std::make_unique<HomeScene>(
        [](engine::KeyValueStore& kv) { SaveKeys::LvlDone.Write(kv, 2); });
    s->InitialiseAds();
    const size_t listening = SDKInitializer::OnRewardDone.Count();
    s->Click(s->view->hintBtn);
    // Makes sure the overlay is really waiting for an outcome when the scene goes; otherwise the
    // empty lists below would prove little.
    ASSERT_EQ(SDKInitializer::OnRewardDone.Count(), listening + 1);
    ASSERT_FALSE(SDKInitializer::OnRewardFailed.Empty());
    s->engine.scenes().LoadScene("Other");
    // Gives the scene change a few frames to take the old objects down.
    s->Run(3 * kFrame);
    // Every handler on the static lists belonged to that scene (the hub's too).
    EXPECT_TRUE(SDKInitializer::OnRewardDone.Empty());
    EXPECT_TRUE(SDKInitializer::OnRewardFailed.Empty());
}

}  // namespace
