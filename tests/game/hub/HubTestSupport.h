#pragma once
// A game scene with only the hub in it, an in-memory store, a trace and a stand-in ad service
// whose outcome lists the test fires by hand.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameManager.h"
#include "game/base/IInterstitialService.h"

namespace hubtest {

struct FakeAds : IInterstitialService {
    bool ready = true;
    int shows = 0;
    std::function<void()> onShow;
    std::map<Handle, InterstitialDone> done;
    std::map<Handle, InterstitialFailed> failed;
    std::map<Handle, RewardDone> rewards;
    std::vector<int> attributions;
    Handle next = 1;

    bool IsInterstitialReady() override { return ready; }
    void ShowInterstitial() override {
        ++shows;
        if (onShow) onShow();
    }
    Handle AddInterstitialDone(InterstitialDone h) override { return Put(done, std::move(h)); }
    Handle AddInterstitialFailed(InterstitialFailed h) override {
        return Put(failed, std::move(h));
    }
    Handle AddRewardDone(RewardDone h) override { return Put(rewards, std::move(h)); }
    void RemoveHandler(Handle h) override {
        done.erase(h);
        failed.erase(h);
        rewards.erase(h);
    }
    void SendAttributionWatchedRewarded(int count) override { attributions.push_back(count); }

    void CloseInterstitial() {
        auto copy = done;
        for (auto& [id, h] : copy) h("inter-unit");
    }
    void FailInterstitial() {
        auto copy = failed;
        for (auto& [id, h] : copy) h("inter-unit", -5);
    }
    void GrantReward() {
        auto copy = rewards;
        for (auto& [id, h] : copy) h("rv-unit", "coins", 1);
    }

private:
    template <class M, class H>
    Handle Put(M& list, H h) {
        list[next] = std::move(h);
        return next++;
    }
};

struct HubScene {
    // Declared before the engine so it outlives the scene that points at it.
    FakeAds ads;
    engine::Engine engine;
    GameManager* hub = nullptr;
    std::vector<nlohmann::json> trace;

    // seed: writes to the store before the game scene starts.
    explicit HubScene(std::function<void(engine::KeyValueStore&)> seed = {},
                      std::function<void(engine::Scene&, GameManager&)> extra = {}) {
        engine.Set(engine::KeyValueStore::OpenInMemory());
        if (seed) seed(store());
        engine.SetTraceSink([this](const nlohmann::json& e) { trace.push_back(e); });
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
