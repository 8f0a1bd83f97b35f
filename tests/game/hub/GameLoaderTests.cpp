/*
 * Drives the boot flow step by step in a live engine and checks when one scene gives way to the
 * next and what has been decoded by then. The small cases put a bare GameLoader into a made-up
 * Splash scene and time the change to Game. The others register the real game scenes and follow
 * the trace events or the texture cache. Services and scenes are set up before the first step,
 * because the scene builds use them. RunUntil does most of the stepping and returns a game time,
 * or -1, which the timing checks reject.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempFolder.h"
#include "game/FrameStep.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/hub/GameLoader.h"
#include "game/scenes/Build.h"
#include "game/scenes/GameScene.h"

namespace {

using gametest::kStep;

// Steps until the scene called `name` is current; the game time it took over at, or -1.
double RunUntil(engine::Engine& engine, const std::string& name, double limitSeconds = 10) {
    // The limit is a point on the engine's clock, not a span counted from the call, so two calls
    // in a row share the same 10 seconds. The clock has to run: at a time scale of 0 this loop
    // would end only if the scene came.
    while (engine.time().time < limitSeconds) {
        engine.Step(kStep);
        // Checked after the step, so a scene that is current already is still reported one step
        // later. The pointer is tested first because there may be no current scene yet.
        if (auto* s = engine.scenes().current(); s && s->name() == name)
            return engine.time().time;
    }
    return -1;
}

// With the loader's wait of 3 s, loading for 1 s still switches at 3, while loading for 5 s holds
// the switch back until 5.
struct LoadCase {
    double loadSeconds;
    double switchAt;  // max(wait, load time)
};

TEST(GameLoader, SwitchesAfterTheLongerOfTheWaitAndTheLoadingTime) {
    for (LoadCase c : {LoadCase{1, 3}, LoadCase{5, 5}, LoadCase{0, 3}}) {
        SCOPED_TRACE("loading takes " + std::to_string(c.loadSeconds) + " s");
        engine::Engine engine;
        // Stays at -1 if the actions never run, which fails the lower bound of 3.0 below.
        double actionsRanAt = -1;
        engine.scenes().AddToBuild("Splash", [&](engine::Scene& s) {
            auto& loader = s.CreateObject("GameLoader").AddComponent<GameLoader>();
            loader.onLoaded.push_back([&] { actionsRanAt = engine.time().time; });
        });
        // The scene itself is empty; the last argument alone makes its loading take time.
        engine.scenes().AddToBuild("Game", [](engine::Scene&) {}, c.loadSeconds);
        engine.scenes().LoadScene("Splash");

        double switched = RunUntil(engine, "Game");

        EXPECT_GE(switched, c.switchAt);
        // Time moves in whole steps, so the switch may come a few steps late but not early. A
        // timeout gives -1 and fails the check above.
        EXPECT_LE(switched, c.switchAt + 3 * kStep);
        // The actions run when the switch is allowed, at the end of the wait, not when the
        // new scene has come.
        EXPECT_GE(actionsRanAt, 3.0);
        // The 5 s case is the telling one: the actions must run near 3 although the scene changes
        // only at 5.
        EXPECT_LE(actionsRanAt, 3.0 + 2 * kStep);
    }
}

TEST(GameLoader, TheWaitCountsGameTime) {
    engine::Engine engine;
    engine.scenes().AddToBuild("Splash", [](engine::Scene& s) {
        s.CreateObject("GameLoader").AddComponent<GameLoader>();
    });
    engine.scenes().AddToBuild("Game", [](engine::Scene&) {});
    engine.scenes().LoadScene("Splash");
    // One step at normal speed brings Splash up with its loader before the clock is stopped.
    engine.Step(kStep);
    engine.time().timeScale = 0;
    // A counted loop, because RunUntil measures its limit in game time, which stands still here.
    // At sixty steps a second this is five seconds, longer than the wait.
    for (int i = 0; i < 5 * 60; ++i) engine.Step(kStep);
    EXPECT_EQ(engine.scenes().current()->name(), "Splash");
}

TEST(GameLoader, ASceneThatIsNotInTheBuildLeavesTheBootSceneOnScreen) {
    engine::Engine engine;
    engine.scenes().AddToBuild("Splash", [](engine::Scene& s) {
        s.CreateObject("GameLoader").AddComponent<GameLoader>().sceneName = "Nowhere";
    });
    engine.scenes().LoadScene("Splash");
    // Six seconds is twice the wait, so the loader has had its chance to ask for the scene before
    // the result is read.
    EXPECT_EQ(RunUntil(engine, "Nowhere", 6), -1);
    EXPECT_EQ(engine.scenes().current()->name(), "Splash");
}

TEST(GameBoot, TheProgramStartsAtTheConsentSceneThenSplashAndTheHubStartsUpInOrderInGame) {
    engine::Engine engine;
    engine.Set(engine::KeyValueStore::OpenInMemory());
    // Consent does not apply here, so the flow goes on once the ad network is up.
    auto& ads = engine::AdMediation::Install(engine);
    ads.SetSdkKey("boot-test-key");
    ads.consentDialogState = engine::ConsentDialogState::DoesNotApply;
    std::vector<nlohmann::json> trace;
    // Set before the first scene is loaded, so that the trace holds the scene events from GDPR on.
    engine.SetTraceSink([&](const nlohmann::json& e) { trace.push_back(e); });
    RegisterGameScenes(engine.scenes());
    engine.scenes().LoadScene(0);
    ASSERT_EQ(engine.scenes().NameOf(0), "GDPR");

    double splash = RunUntil(engine, "Splash");
    // Stops here on a timeout, since -1 is no time to subtract in the next checks.
    ASSERT_GT(splash, 0);
    double switched = RunUntil(engine, "Game");
    // Both times are read at the end of a step, so the measured gap may fall one step short of the
    // wait.
    ASSERT_GE(switched - splash, 3.0 - kStep);
    EXPECT_LE(switched - splash, 3.0 + 3 * kStep);

    std::vector<std::string> scenes;
    std::vector<std::string> steps;
    for (auto& e : trace) {
        // Events are read in the order they came, so the length of the list at a startup event
        // tells which scenes had begun: three means Game was already announced.
        if (e["type"] == "scene") scenes.push_back(e["name"]);
        // The hub starts up in "Game", never while the boot scene shows.
        if (e["type"] == "startup") {
            EXPECT_EQ(scenes.size(), 3u);
            steps.push_back(e["step"]);
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"GDPR", "Splash", "Game"}));
    // Comparing the whole list pins the order and also catches a step that is missing, added or
    // run twice.
    EXPECT_EQ(steps, (std::vector<std::string>{"log console", "copy button", "SeasonEvent = 0",
                                               "Instance", "GameEvents.Init",
                                               "DrawViewController.Init",
                                               "CompleteToastController.Init", "Wallet.Init",
                                               "TattooGunSkinController.Init",
                                               "StoreUpgradeController.LoadProgress",
                                               "WarningPanel.Init", "SDKInitializer.Init",
                                               "DayCompletedViewController.Init",
                                               "GiftBoxViewController.Init",
                                               "SpecialOfferViewController.Init",
                                               "VIPViewController.Init", "hub subscriptions",
                                               "interstitial timer", "OnRewardDone"}));
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance->gameObject().name, "GameManager");
    EXPECT_EQ(engine.scenes().current()->Roots().front()->name, "GameManager");
}

// The real boot: the game scene's first build step hands its pictures to the loader's worker,
// and the steps that build the screens take them decoded; the build decodes none of its own
// and none that it does not use.
TEST(GameLoader, TheGameScenesPicturesAreDecodedAheadDuringTheSplash) {
    // Declared before the engine and so destroyed after it: the folder outlasts the services that
    // were given its path.
    storagetest::TempFolder data;
    engine::Engine engine;
    engine.Set(engine::KeyValueStore::OpenInMemory());
    engine.Set(std::make_unique<engine::DataFolder>(data.Path()));
    engine.Set(std::make_unique<engine::Resources>(VR_ASSET_DIR));
    engine.Set(std::make_unique<engine::AudioEngine>());
    engine::AdMediation::Install(engine);
    engine::AnalyticsLog::Install(engine, data.Path());
    engine::SocialSdk::Install(engine);
    RegisterGameScenes(engine.scenes());
    engine.scenes().LoadScene("Splash");
    // The boot scene's frame, then the first of the game scene's build.
    engine.Step(kStep);
    engine.Step(kStep);

    auto& resources = engine.Get<engine::Resources>();
    std::vector<std::string> pictures = GameScenePictures();
    // std::set_difference below needs both of its ranges sorted. The lists from CachedTextures are
    // passed to it as they come, so they must already be in order.
    std::sort(pictures.begin(), pictures.end());
    for (const std::string& path : pictures) EXPECT_TRUE(resources.IsPrefetched(path)) << path;
    // What the boot screen shows itself, which the consent scene has decoded ahead.
    std::vector<std::string> boot = resources.CachedTextures();
    std::vector<std::string> splash = SplashScenePictures();
    std::sort(splash.begin(), splash.end());
    // Also shows that pictures decoded ahead stay out of the cache until they are taken, since
    // none of the game scene's appear in it yet.
    EXPECT_EQ(boot, splash);

    ASSERT_GT(RunUntil(engine, "Game"), 0);
    // What the game scene brought in is the cache now less the cache at the splash. A picture used
    // by both scenes would drop out here and be reported as unused.
    std::vector<std::string> cached = resources.CachedTextures(), added;
    std::set_difference(cached.begin(), cached.end(), boot.begin(), boot.end(),
                        std::back_inserter(added));
    // With a and b listed and b and c added, unlisted holds c and unused holds a. Both must be
    // empty for the list to match the build exactly.
    std::vector<std::string> unlisted, unused;
    std::set_difference(added.begin(), added.end(), pictures.begin(), pictures.end(),
                        std::back_inserter(unlisted));
    std::set_difference(pictures.begin(), pictures.end(), added.begin(), added.end(),
                        std::back_inserter(unused));
    EXPECT_EQ(unlisted, std::vector<std::string>{}) << "decoded while the scene was built";
    EXPECT_EQ(unused, std::vector<std::string>{}) << "decoded ahead for nothing";
    // Taking a picture ends its prefetched state, so one still marked here was never picked up.
    for (const std::string& path : pictures) EXPECT_FALSE(resources.IsPrefetched(path)) << path;
    // The sounds were read ahead too, and the build used those it names.
    for (const std::string& path : GameSceneSounds()) EXPECT_TRUE(resources.IsLoaded(path)) << path;
}

TEST(GameBoot, TheBootScreensPicturesAreDecodedAheadWhileConsentShows) {
    engine::Engine engine;
    engine.Set(engine::KeyValueStore::OpenInMemory());
    engine.Set(std::make_unique<engine::Resources>(VR_ASSET_DIR));
    auto& ads = engine::AdMediation::Install(engine);
    ads.SetSdkKey("boot-test-key");
    ads.consentDialogState = engine::ConsentDialogState::DoesNotApply;
    RegisterGameScenes(engine.scenes());
    engine.scenes().LoadScene(0);
    // A single step is enough for the consent scene to hand the pictures over, and they must not
    // count as loaded yet.
    engine.Step(kStep);

    auto& resources = engine.Get<engine::Resources>();
    for (const std::string& path : SplashScenePictures()) {
        EXPECT_TRUE(resources.IsPrefetched(path)) << path;
        EXPECT_FALSE(resources.IsLoaded(path)) << path;
    }
    ASSERT_GT(RunUntil(engine, "Splash"), 0);
    // The two states have swapped: the splash build took the pictures, which moved them from
    // prefetched to loaded.
    for (const std::string& path : SplashScenePictures()) {
        EXPECT_FALSE(resources.IsPrefetched(path)) << path;
        EXPECT_TRUE(resources.IsLoaded(path)) << path;
    }
}

}  // namespace
