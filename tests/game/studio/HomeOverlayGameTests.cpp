#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdMediation.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameEvents.h"
#include "game/scenes/Build.h"

namespace {

// Plays a script on the build's real scenes, from the boot scene on, and returns the trace.
std::vector<nlohmann::json> Play(const std::string& script, int& status, std::string& errors) {
    engine::Log::SetEcho(false);
    engine::Engine engine;
    engine.Set(engine::KeyValueStore::OpenInMemory());
    engine.Set(std::make_unique<engine::Resources>(VR_ASSET_DIR));
    engine::AdMediation::Install(engine);
    RegisterGameScenes(engine.scenes());
    engine.scenes().LoadScene(0);

    engine::ScriptRunner runner(engine);
    std::ostringstream trace;
    std::ostringstream failures;
    runner.TraceTo(&trace);
    auto lines = runner.Parse(script, errors);
    if (!lines) {
        status = -1;
        return {};
    }
    status = runner.Run(*lines, failures);
    errors = failures.str();
    GameEvents::Dispose();

    std::vector<nlohmann::json> events;
    std::istringstream in(trace.str());
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
}

TEST(HomeOverlayGame, TheStartButtonOnTheHomeScreenCallsTheNextCustomer) {
    const std::string start = "Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo";
    int status = 0;
    std::string errors;
    auto trace = Play(
        "kv set LvlDone int 2\n"
        "until active " +
            start +
            " 10\n"
            "expect text Canvas/HomeOverlay/Bg/TopBar/Cash/Amount \"100\"\n"
            "expect text Canvas/HomeOverlay/Bg/TopBar/Stars/Amount \"0\"\n"
            "click " +
            start +
            "\n"
            "frames 2\n"
            "expect active Canvas/HomeOverlay/Bg/BottomBtn no\n",
        status, errors);
    ASSERT_EQ(status, 0) << errors;

    // The click line, then the message it sent.
    bool clicked = false;
    int resets = 0;
    for (const auto& e : trace) {
        if (e["type"] == "script" && e["command"].get<std::string>().rfind("click", 0) == 0)
            clicked = true;
        if (e["type"] == "message" && e["name"] == "CharacterReset") {
            EXPECT_TRUE(clicked) << "a customer was called before the click";
            ++resets;
        }
    }
    EXPECT_EQ(resets, 1);
}

TEST(HomeOverlayGame, AFreshInstallShowsNoBottomButtons) {
    int status = 0;
    std::string errors;
    Play(
        "until active Canvas/HomeOverlay/Bg/TopBar 10\n"
        "frames 2\n"
        "expect active Canvas/HomeOverlay/Bg/BottomBtn no\n"
        "expect active Canvas/HomeOverlay/Bg/HintBtn no\n",
        status, errors);
    EXPECT_EQ(status, 0) << errors;
}

}  // namespace
