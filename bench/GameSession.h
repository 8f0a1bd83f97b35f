#pragma once
// The whole game, headless, as the program runs it from a script (the one game set-up): the engine with its
// services and the build's scenes, in a data folder of its own that goes with the session.
// Benchmarks play it to the moment they measure.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/SaveKeys.h"
#include "game/setup/GameSetup.h"

namespace benchgame {

class Session {
public:
    // Sets the game up with this seed; error says why when it could not be.
    explicit Session(uint64_t seed = 7) {
        static int made = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("vr-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(folder);
        runner = std::make_unique<engine::ScriptRunner>(eng);
        AddGameScriptCommands(*runner);
        GameOptions options;
        options.assetRoot = VR_ASSET_DIR;
        options.dataDir = folder;
        options.seed = seed;
        ready = SetUpGame(eng, options, error);
        // A returning player who settled consent on an earlier run: the game opens at once.
        if (auto* store = ready ? eng.Find<engine::KeyValueStore>() : nullptr)
            SaveKeys::ConsentDialogDisplayed.Write(*store, 1);
    }
    ~Session() {
        runner.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plays script lines from where the game stands; false with the reason in error.
    bool Play(const std::string& script) {
        if (!ready) return false;
        auto lines = runner->Parse(script, error);
        if (!lines) return false;
        std::ostringstream errors;
        if (runner->Run(*lines, errors) != 0) {
            error = errors.str();
            return false;
        }
        return true;
    }
    // One frame at the runner's step.
    void Frame() { runner->Frame(); }

    engine::Engine& engine() { return eng; }
    engine::ScriptRunner& script() { return *runner; }
    bool ok() const { return ready; }
    std::string error;

private:
    std::filesystem::path folder;
    engine::Engine eng;
    std::unique_ptr<engine::ScriptRunner> runner;
    bool ready = false;
};

}  // namespace benchgame
