/*
 * Sets up a running hub for tests. The HubScene constructor provides the store, seeds it, installs
 * the trace sink, registers both scenes, loads the game scene and steps one frame. The seed and
 * the sink must come before the load, or the hub would start without the seeded values and its
 * start-up steps would go unrecorded. Afterwards tests advance time with Frames and fire outcomes
 * through FakeAds, whose signals hold the handlers the hub connected.
 */
#pragma once
// A game scene with only the hub in it, an in-memory store, a trace and a stand-in ad service
// whose outcome lists the test fires by hand.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signal.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameManager.h"
#include "game/base/IInterstitialService.h"

namespace hubtest {

struct FakeAds : IInterstitialService {
    bool ready = true;
    int shows = 0;
    // Called inside ShowInterstitial after the show is counted, so a test can deliver an outcome
    // before that call returns.
    std::function<void()> onShow;
    engine::Signal<const std::string&> done;
    engine::Signal<const std::string&, int> failed;
    engine::Signal<const std::string&, const std::string&, int> rewards;
    std::vector<int> attributions;

    bool IsInterstitialReady() override { return ready; }
    // Reports no outcome by itself: the ad counts as showing until the test closes or fails it.
    void ShowInterstitial() override {
        ++shows;
        if (onShow) onShow();
    }
    engine::Connection AddInterstitialDone(InterstitialDone h) override {
        return done.Connect(std::move(h));
    }
    engine::Connection AddInterstitialFailed(InterstitialFailed h) override {
        return failed.Connect(std::move(h));
    }
    engine::Connection AddRewardDone(RewardDone h) override {
        return rewards.Connect(std::move(h));
    }
    void SendAttributionWatchedRewarded(int count) override { attributions.push_back(count); }

    void CloseInterstitial() { done.Invoke("inter-unit"); }
    void FailInterstitial() { failed.Invoke("inter-unit", -5); }
    void GrantReward() { rewards.Invoke("rv-unit", "coins", 1); }
};

struct HubScene {
    // Declared before the engine so it outlives the scene that points at it.
    FakeAds ads;
    engine::Engine engine;
    // Set by the scene builder and owned by the scene, so it must not be used once "Other" has
    // replaced the game scene.
    GameManager* hub = nullptr;
    std::vector<nlohmann::json> trace;

    // seed: writes to the store before the game scene starts.
    explicit HubScene(std::function<void(engine::KeyValueStore&)> seed = {},
                      std::function<void(engine::Scene&, GameManager&)> extra = {}) {
        engine.Set(engine::KeyValueStore::OpenInMemory());
        if (seed) seed(store());
        engine.SetTraceSink([this](const nlohmann::json& e) { trace.push_back(e); });
        // extra is copied because the engine keeps this builder beyond the constructor's
        // parameters. The captured this also means a HubScene must stay where it was built.
        engine.scenes().AddToBuild("Game", [this, extra](engine::Scene& s) {
            hub = &s.CreateObject("GameManager").AddComponent<GameManager>();
            hub->sdkInitializer = &ads;
            if (extra) extra(s, *hub);
        });
        engine.scenes().AddToBuild("Other", [](engine::Scene&) {});
        engine.scenes().LoadScene("Game");
        engine.Step(1.0 / 60.0);
    }
    engine::KeyValueStore& store() { return engine.Get<engine::KeyValueStore>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    std::vector<std::string> StartupSteps() const {
        std::vector<std::string> steps;
        for (auto& e : trace)
            if (e["type"] == "startup") steps.push_back(e["step"]);
        return steps;
    }
};

}  // namespace hubtest
