/*
 * Plays the SDKs' side against the game's ad and analytics service. A test builds a Services,
 * decides when the ad SDK comes up and how a load or a show ends, then checks the outcome lists,
 * the saved counter, the hub's values and the collected events. Building a Services calls Init on
 * the service but leaves the ad SDK down, so a test that shows ads calls Initialise first. Game
 * time passes only through engine steps. The outcome lists, the unit ids and the event bus are
 * static, so they are shared by all the tests in the process.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/CrossPromo.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/storage/KeyValueStore.h"
#include "game/FrameStep.h"
#include "game/base/AudioManager.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/services/SDKInitializer.h"

namespace {

using gametest::kStep;
using Remote = std::vector<std::pair<std::string, std::string>>;

// A game scene with the hub, the audio manager and the ad service over every stand-in; the
// analytics records are collected from the trace.
struct Services {
    // Has to stay ahead of ads: members are initialised in the order they are declared, and ads is
    // installed into this engine.
    engine::Engine engine;
    engine::KeyValueStore* store = nullptr;
    engine::AdMediation& ads = engine::AdMediation::Install(engine);
    AudioManager* audio = nullptr;
    SDKInitializer* sdk = nullptr;
    std::vector<nlohmann::json> analytics;
    std::vector<std::string> outcomes;
    // Declared after outcomes, so it is destroyed before the vector that its handlers write to.
    engine::Connections placement;

    explicit Services(Remote remote = {}) {
        engine::Log::SetEcho(false);
        auto kv = engine::KeyValueStore::OpenInMemory();
        // The engine takes ownership below and kv is null after the move, so the plain pointer is
        // taken first.
        store = kv.get();
        engine.Set<engine::KeyValueStore>(std::move(kv));
        engine.Set<engine::AudioEngine>(std::make_unique<engine::AudioEngine>());
        engine::AnalyticsLog::Install(engine, {});
        engine::SocialSdk::Install(engine);
        engine::Attribution::Install(engine);
        engine::CrossPromo::Install(engine).Init();
        // Set before the scene loads, so events sent during start-up are collected too. The sink
        // holds this object's address, so a Services must stay where it was built.
        engine.SetTraceSink([this](const nlohmann::json& j) {
            if (j["type"] == "analytics") analytics.push_back(j);
        });
        // Set while the ad SDK is still down, so the values are in place when its initialisation
        // completes.
        for (auto& [k, v] : remote) ads.SetRemoteVariable(k, v);
        SDKInitializer::interstitialAdUnitId = "0123456789abcdef";
        SDKInitializer::rewardedAdUnitId = "fedcba9876543210";
        SDKInitializer::bannerAdUnitId = "aaaaaaaaaaaaaaaa";
        SDKInitializer::mrecAdUnitId = "bbbbbbbbbbbbbbbb";
        SDKInitializer::attributionAppToken = "abc123xyz789";
        // The attribution event for level 5 goes out under this token; the consent test looks for
        // it as the event's name.
        SDKInitializer::level_achieved_5 = "lvl005";
        engine.scenes().AddToBuild("Game", [this](engine::Scene& s) {
            s.CreateObject("Hub").AddComponent<GameManager>();
            audio = &s.CreateObject("Audio").AddComponent<AudioManager>();
            sdk = &s.CreateObject("SDK").AddComponent<SDKInitializer>();
        });
        engine.scenes().LoadScene("Game");
        // The scene's builder fills in audio and sdk, so it has to have run before Init is called
        // through the pointer.
        engine.Step(kStep);
        sdk->Init();
        Listen();
    }
    // Subscriptions on the static bus would otherwise carry over into the next test.
    ~Services() { GameEvents::Dispose(); }
    // A screen's handlers on the outcome lists, in the bag it hands to ShowRewardedAd.
    void Listen() {
        SDKInitializer::OnRewardDone.Connect(
            placement,
            [this](const std::string&, const engine::AdReward&) { outcomes.push_back("reward"); });
        SDKInitializer::OnRewardFailed.Connect(
            placement, [this](const std::string&, int) { outcomes.push_back("reward-failed"); });
    }
    void Run(double seconds) {
        // The tolerance keeps rounding from adding a step: ten steps of 0.1, for example, sum to
        // 0.9999999999999999, and a plain comparison with 1 would take an eleventh. A length that
        // is not a whole number of steps is rounded up.
        for (double t = 0; t < seconds - 1e-9; t += kStep) engine.Step(kStep);
    }
    void Initialise() {
        ads.CompleteInitialization();
        // The ads start loading once the SDK is up; the extra 0.1 s carries the run past the
        // moment the load ends.
        Run(ads.loadSeconds + 0.1);
    }
    float Db(const char* parameter) {
        // Starts at 1 because the tests expect 0, so a parameter that was never written cannot
        // pass for full volume.
        float value = 1;
        engine.Get<engine::AudioEngine>().mixer().GetFloat(parameter, value);
        return value;
    }
};

}  // namespace

TEST(SDKInitializer, AdsReadyComesOnceTheAdSdkInitialisesWithTheBannerShown) {
    Services s;
    int ready = 0;
    GameEvents::Receive<GameEvents::AdsReady>().Subscribe(
        s.placement, [&](const GameEvents::AdsReady&) { ++ready; });
    // Half a second with the SDK down shows that time alone does not raise the event.
    s.Run(0.5);
    EXPECT_EQ(ready, 0);
    s.Initialise();
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(s.ads.Banner() && s.ads.Banner()->visible);
    // The MREC is created along with the banner but stays hidden until it is asked for.
    EXPECT_TRUE(s.ads.MRec() && !s.ads.MRec()->visible);
    EXPECT_TRUE(s.sdk->IsInterstitialReady());
    EXPECT_TRUE(s.sdk->IsRewardedAdReady());
}

TEST(SDKInitializer, RemoteVariablesReachTheHubOnlyWhenTheyParse) {
    struct Case {
        std::string abMrec, tipJar;
        int wantAbMrec;
        float wantTipJar;
    };
    // The hub's own values are 1 and 5, and text replaces them only when all of it is a finite
    // number of the right kind. "1.5" is no integer, "2.5kg" has a tail and "inf" is not finite.
    // In the last row "2" is still taken although its neighbour is refused, so each variable is
    // judged alone.
    const Case cases[] = {
        {"0", "2.5", 0, 2.5f}, {"abc", "x", 1, 5.0f}, {"", "", 1, 5.0f},
        {"1.5", "2.5kg", 1, 5.0f}, {"2", "inf", 2, 5.0f},
    };
    for (const Case& c : cases) {
        Services s(Remote{{"AB_MREC", c.abMrec}, {"rv_tip_jar", c.tipJar}});
        s.Initialise();
        ASSERT_TRUE(GameManager::Instance);
        EXPECT_EQ(GameManager::Instance->AB_MREC, c.wantAbMrec) << c.abMrec;
        EXPECT_FLOAT_EQ(GameManager::Instance->RvTipJarCash, c.wantTipJar) << c.tipJar;
    }
}

TEST(SDKInitializer, ALoadFailureRetriesThreeRealSecondsLaterEvenWhileTimeStandsStill) {
    Services s;
    s.ads.SetLoadMode(engine::AdFormat::Rewarded, engine::AdMediation::LoadMode::Fail);
    s.Initialise();
    // Only the first load is to fail; the retry must find a working network.
    s.ads.SetLoadMode(engine::AdFormat::Rewarded, engine::AdMediation::LoadMode::Succeed);
    s.engine.time().timeScale = 0;
    s.Run(2.8);  // 2.9 s after the failure
    EXPECT_FALSE(s.sdk->IsRewardedAdReady());
    // 0.2 s more makes 3.1 s since the failure, so the retry has begun at 3.0 s; the rest gives it
    // time to load.
    s.Run(0.2 + s.ads.loadSeconds + 0.1);
    EXPECT_TRUE(s.sdk->IsRewardedAdReady());
}

TEST(SDKInitializer, ARewardedAdThatPaysRaisesOnRewardDoneAndCountsIt) {
    Services s;
    s.Initialise();
    s.sdk->ShowRewardedAd(s.placement);
    s.ads.FinishShowingAd();
    EXPECT_EQ(s.outcomes, (std::vector<std::string>{"reward"}));
    EXPECT_EQ(SaveKeys::RewardedAdsWatched.Read(*s.store), 1);
    // The ad that was shown is used up, so readiness here means that closing it started a new
    // load.
    s.Run(s.ads.loadSeconds + 0.1);
    EXPECT_TRUE(s.sdk->IsRewardedAdReady());
}

TEST(SDKInitializer, ARewardedAdClosedEarlyRestoresTimeAndSoundAndGrantsNothing) {
    Services s;
    s.Initialise();
    // Puts the game in the state of a screen that stopped time and sound for the ad; closing early
    // must undo both.
    s.engine.time().timeScale = 0;
    s.audio->MuteForAd();
    s.sdk->ShowRewardedAd(s.placement);
    s.ads.CloseRewardedEarly();
    EXPECT_TRUE(s.outcomes.empty());
    EXPECT_EQ(SaveKeys::RewardedAdsWatched.Read(*s.store), 0);
    EXPECT_FLOAT_EQ(s.engine.time().timeScale, 1);
    EXPECT_FLOAT_EQ(s.Db("Music"), 0);
    EXPECT_FLOAT_EQ(s.Db("SFXVolume"), 0);
}

TEST(SDKInitializer, ARewardedAdClosedEarlyLetsGoOfTheAskingScreensHandlersOnly) {
    Services s;
    s.Initialise();
    std::vector<std::string> hub;
    // Connected without a bag, so it stands for a listener that the early close must leave in
    // place.
    engine::Connection permanent = SDKInitializer::OnRewardDone.Connect(
        [&](const std::string&, const engine::AdReward&) { hub.push_back("reward"); });
    s.sdk->ShowRewardedAd(s.placement);
    s.ads.CloseRewardedEarly();
    EXPECT_TRUE(s.placement.Empty());

    // The next video, asked for by another screen, pays that screen and the hub, not this one.
    s.Run(s.ads.loadSeconds + 0.1);
    engine::Connections other;
    SDKInitializer::OnRewardDone.Connect(
        other, [&](const std::string&, const engine::AdReward&) { s.outcomes.push_back("other"); });
    s.sdk->ShowRewardedAd(other);
    s.ads.FinishShowingAd();
    EXPECT_EQ(s.outcomes, (std::vector<std::string>{"other"}));
    // One entry: the early close paid nothing, and the second video reached the hub's handler.
    EXPECT_EQ(hub, (std::vector<std::string>{"reward"}));
}

TEST(SDKInitializer, ADisplayFailureReloadsThenRaisesOnRewardFailed) {
    Services s;
    s.Initialise();
    s.ads.FailNextDisplay(engine::AdFormat::Rewarded);
    s.sdk->ShowRewardedAd(s.placement);
    // No frame has passed since the call, so the failure is reported from within ShowRewardedAd.
    EXPECT_EQ(s.outcomes, (std::vector<std::string>{"reward-failed"}));
    s.Run(s.ads.loadSeconds + 0.1);
    EXPECT_TRUE(s.sdk->IsRewardedAdReady());
}

TEST(SDKInitializer, TheHubsHandlesComeOutOfTheOutcomeListsOneByOne) {
    Services s;
    s.Initialise();
    std::string heard;
    engine::Connection done = s.sdk->AddInterstitialDone([&](const std::string&) { heard += "d"; });
    engine::Connection kept = s.sdk->AddInterstitialDone([&](const std::string&) { heard += "D"; });
    // Both handlers sit in the same list; only the one whose handle is cut may fall silent.
    done.Disconnect();
    s.sdk->ShowInterstitial();
    s.ads.FinishShowingAd();
    EXPECT_EQ(heard, "D");
}

TEST(SDKInitializer, EventsCarryTheExperimentGroupTagEvenWhenItIsEmpty) {
    Services s;
    s.Initialise();
    s.analytics.clear();  // the start's own experiment_group event
    s.sdk->SendAnalyticsEvent("Store Upgrade", {{"Level", 2}}, true);
    s.sdk->SendAnalyticsEvent("Fill", {}, false);
    ASSERT_EQ(s.analytics.size(), 2u);
    // The lookup adds a null where a key is missing, and null differs from an empty string, so
    // this fails if the tag was left out.
    EXPECT_EQ(s.analytics[0]["params"]["experiment_group"]["value"], "");
    EXPECT_EQ(s.analytics[0]["params"]["Level"]["value"], 2);
    EXPECT_FALSE(s.analytics[1]["params"].contains("experiment_group"));
}

TEST(SDKInitializer, NothingIsSentWhileAnalyticsConsentIsZero) {
    Services s(Remote{{"experiment_group", "g7"}});
    // Written before the SDK comes up, so the group event of the start is held back as well.
    SaveKeys::AnalyticsConsent.Write(*s.store, 0);
    s.Initialise();
    s.sdk->SendAnalyticsEvent("Fill", {}, true);
    s.sdk->SendAttributionLevelUpEvent(5);
    EXPECT_TRUE(s.analytics.empty());
    // Consent is looked up at each send: the change counts at once, and what was refused earlier
    // is not sent afterwards.
    SaveKeys::AnalyticsConsent.Write(*s.store, 1);
    s.sdk->SendAttributionLevelUpEvent(5);
    s.sdk->SendAttributionLevelUpEvent(4);
    ASSERT_EQ(s.analytics.size(), 1u);
    EXPECT_EQ(s.analytics[0]["name"], "lvl005");
}

TEST(SDKInitializer, TheSocialStartSendsTheExperimentGroupOnceTheAdSdkIsUp) {
    Services s(Remote{{"experiment_group", "g7"}});
    s.Run(0.1);
    EXPECT_TRUE(s.analytics.empty());
    s.Initialise();
    ASSERT_EQ(s.analytics.size(), 1u);
    EXPECT_EQ(s.analytics[0]["name"], "experiment_group");
    EXPECT_EQ(s.analytics[0]["params"]["group_value"]["value"], "g7");
}

TEST(SDKInitializer, CrossPromoStaysHiddenFromCharacterResetUntilBackToHome) {
    Services s;
    auto& promo = s.engine.Get<engine::CrossPromo>();
    GameEvents::Publish(GameEvents::CharacterReset{});
    s.sdk->ShowCrossPromo();
    EXPECT_FALSE(promo.State().visible);
    // Going home shows the promo by itself; the request refused above is not repeated.
    GameEvents::Publish(GameEvents::BackToHome{});
    EXPECT_TRUE(promo.State().visible);
    EXPECT_FLOAT_EQ(promo.State().rotationDegrees, -7);
    engine::Rect area = promo.ScreenArea({1000, 2000});
    // Every percentage counts in the screen's width: a 220-pixel square whose top edge is
    // 125 pixels below the top.
    EXPECT_NEAR(area.x, 440, 1e-3);
    // y counts up from the bottom of the screen: 2000 - 125 - 220 = 1655.
    EXPECT_NEAR(area.y, 1655, 1e-3);
    EXPECT_NEAR(area.width, 220, 1e-3);
    EXPECT_NEAR(area.height, 220, 1e-3);
}

TEST(SDKInitializer, HidingABannerThatWasNeverCreatedIsCaughtAndLogged) {
    Services s;
    std::string line;
    int id = engine::Log::AddListener([&](engine::LogKind, const std::string& t) { line = t; });
    s.sdk->HideBannerAds(true);
    // The listener writes to a local string, so it is removed before that string goes.
    engine::Log::RemoveListener(id);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(line.rfind("CAUGHT EXCEPTION !!! = ", 0), 0u) << line;
}
