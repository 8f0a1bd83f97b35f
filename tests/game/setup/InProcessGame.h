#pragma once
// The game as the program sets it up (game/setup/GameSetup.h), in the test's own process: a
// fresh data folder, the progress store in memory, the trace collected, and a runner with the
// game's script commands. Tests that play the real scenes start here, so they run the same
// services as the program and the whole-game tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/BuildSettings.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameEvents.h"
#include "game/setup/GameSetup.h"

namespace gametest {

class InProcessGame {
    // First, so the trace outlives everything that writes to it.
    std::ostringstream traceText;
    size_t traceRead = 0;
    std::vector<nlohmann::json> events;

public:
    // firstScene: empty starts where the program does (the consent scene); "Splash" at the
    // boot scene, past consent; "Game" skips both.
    // before: runs after set-up, before the first frame (write the store, tune a stand-in).
    explicit InProcessGame(std::string firstScene = "",
                           std::function<void(InProcessGame&)> before = {}) {
        engine::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-game-XXXXXX");
        if (mkdtemp(pattern.data())) folder = pattern;
        GameOptions options;
        options.assetRoot = VR_ASSET_DIR;
        options.dataDir = folder;
        options.storeInMemory = true;
        options.firstScene = std::move(firstScene);
        std::string error;
        ready = !folder.empty() && SetUpGame(engine, options, error);
        EXPECT_TRUE(ready) << error;
        AddGameScriptCommands(runner);
        runner.TraceTo(&traceText);
        if (ready && before) before(*this);
    }
    ~InProcessGame() {
        // The bus outlives the scene that made it; the next test's hub makes its own.
        GameEvents::Dispose();
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    engine::KeyValueStore& store() { return engine.Get<engine::KeyValueStore>(); }
    // The ad SDK up at once, as the boot scene leaves it for a game scene loaded directly.
    void StartAds() {
        auto& ads = engine.Get<engine::AdMediation>();
        ads.SetSdkKey(engine.Get<engine::BuildSettings>().sdkKey);
        ads.CompleteInitialization();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runner.Frame();
    }
    // Parses and runs a script; 0 when it ran to the end, 1 when a command failed, -1 when a
    // line was malformed. errors says why.
    int Play(const std::string& script) {
        auto lines = runner.Parse(script, errors);
        if (!lines) return -1;
        std::ostringstream failures;
        int status = runner.Run(*lines, failures);
        errors = failures.str();
        return status;
    }
    // The trace so far, one event a line; read on from where the last call stopped.
    const std::vector<nlohmann::json>& Trace() {
        const std::string text = traceText.str();
        for (size_t end = text.find('\n', traceRead); end != std::string::npos;
             end = text.find('\n', traceRead)) {
            events.push_back(nlohmann::json::parse(text.substr(traceRead, end - traceRead)));
            traceRead = end + 1;
        }
        return events;
    }
    // The first message of that name so far, or null.
    const nlohmann::json* Message(const std::string& name) {
        for (const nlohmann::json& e : Trace())
            if (e.value("type", "") == "message" && e.value("name", "") == name) return &e;
        return nullptr;
    }

    std::filesystem::path folder;
    bool ready = false;
    engine::Engine engine;
    engine::ScriptRunner runner{engine};
    std::string errors;
};

}  // namespace gametest
