#pragma once
// The real "Game" scene, headless, through the game's one set-up, with an in-memory store
// seeded before the scene starts and the trace kept: for the day end and the offers, which
// need the ad stand-in's rewarded ads, the wallet and the hub's start-up order.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdMediation.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/FrameStep.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/results/CompleteToastController.h"
#include "game/results/CompleteToastView.h"
#include "game/results/CompletitionCheckerBehaviour.h"
#include "game/services/SDKInitializer.h"
#include "game/setup/GameSetup.h"

namespace economytest {

using gametest::kStep;

struct Options {
    std::function<void(engine::KeyValueStore&)> seed;
    std::vector<std::pair<std::string, std::string>> remote;
    // Whether the ad stand-in initialises and loads its rewarded ad.
    bool adsReady = true;
};

// A run whose store is seeded before the game reads it.
inline Options Seeded(std::function<void(engine::KeyValueStore&)> seed, bool adsReady = true) {
    Options options;
    options.seed = std::move(seed);
    options.adsReady = adsReady;
    return options;
}

struct EconomyScene {
    engine::Engine engine;
    std::filesystem::path dataDir;
    std::vector<nlohmann::json> trace;
    std::vector<std::pair<engine::LogKind, std::string>> logs;
    int logListener = engine::Log::AddListener(
        [this](engine::LogKind kind, const std::string& text) { logs.emplace_back(kind, text); });

    explicit EconomyScene(const Options& options = {}) {
        engine::Log::SetEcho(false);
        static int made = 0;
        dataDir = std::filesystem::temp_directory_path() /
                  ("vr-economy-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::create_directories(dataDir);
        GameOptions game;
        game.assetRoot = VR_ASSET_DIR;
        game.dataDir = dataDir;
        game.storeInMemory = true;
        game.remote = options.remote;
        game.firstScene = "Game";
        std::string error;
        if (!SetUpGame(engine, game, error)) ADD_FAILURE() << error;
        // The scene is built at the first step, after the store is seeded.
        if (options.seed) options.seed(store());
        if (!options.adsReady)
            ads().SetLoadMode(engine::AdFormat::Rewarded, engine::AdMediation::LoadMode::Hold);
        engine.SetTraceSink([this](const nlohmann::json& e) { trace.push_back(e); });
        Frames(2);
        ads().CompleteInitialization();
        Frames(static_cast<int>((ads().loadSeconds + 0.2) * 60));
    }
    ~EconomyScene() {
        engine::Log::RemoveListener(logListener);
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    engine::AdMediation& ads() { return engine.Get<engine::AdMediation>(); }
    engine::KeyValueStore& store() { return engine.Get<engine::KeyValueStore>(); }
    GameManager& hub() { return *GameManager::Instance; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // A tap on a shown button, as the player's finger gives it.
    void Click(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().Path();
        button->onClick.Invoke();
    }
    // One level to its Play: the customer is seated and asks for a tattoo, the drawing is
    // accepted with the given score (the checker is kept from scoring), and Play is pressed.
    void PlayLevel(float percent) {
        CompleteToastController& results = *hub().completeToastController;
        results.data = {};
        Frames(30);
        if (results.data.tattoo.Name().empty()) GameEvents::Publish(GameEvents::CharacterReset{});
        for (int i = 0; i < 20 * 60 && results.data.tattoo.Name().empty(); ++i) Frames(1);
        ASSERT_FALSE(results.data.tattoo.Name().empty()) << "no tattoo was selected";
        hub().completitionChecker->gameObject().SetActive(false);
        GameEvents::Publish(GameEvents::TattooCompleted{});
        Frames(1);
        GameEvents::Publish(GameEvents::TattooScore{percent});
        Seconds(12);
        Click(results.completeToastView->continueBtn);
        Seconds(3);
        Click(results.completeToastView->playBtn);
        hub().completitionChecker->gameObject().SetActive(true);
    }
    int64_t Cash() { return hub().wallet.standardCurrency.Value(); }
    // The analytics events of that name, with their parameters as the trace writes them.
    std::vector<nlohmann::json> Analytics(const std::string& name, size_t from = 0) const {
        std::vector<nlohmann::json> out;
        for (size_t i = from; i < trace.size(); ++i)
            if (trace[i]["type"] == "analytics" && trace[i]["name"] == name)
                out.push_back(trace[i]["params"]);
        return out;
    }
    std::vector<std::string> Messages(size_t from = 0) const {
        std::vector<std::string> names;
        for (size_t i = from; i < trace.size(); ++i)
            if (trace[i]["type"] == "message") names.push_back(trace[i]["name"]);
        return names;
    }
    // Error lines that mention all the words.
    int Errors(const std::string& words) const {
        int n = 0;
        for (auto& [kind, text] : logs)
            if (kind == engine::LogKind::Error && text.find(words) != std::string::npos) ++n;
        return n;
    }
    // Number of handlers in the rewarded outcome lists.
    static size_t RewardHandlers() {
        return SDKInitializer::OnRewardDone.Count() + SDKInitializer::OnRewardFailed.Count();
    }
};

}  // namespace economytest
