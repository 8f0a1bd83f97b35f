#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/BuildSettings.h"
#include "engine/sdk/CrossPromo.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/RatingPrompt.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/bot/AutoDraw.h"
#include "game/bot/AutoPlay.h"
#include "game/drawing/DrawView.h"
#include "game/scenes/Build.h"
#include "game/studio/MainOverlayView.h"

namespace {

// The real "Game" scene with the program's services, a store seeded with "LvlDone", a
// throw-away data folder and a trace of the messages.
class GameRun {
public:
    explicit GameRun(int lvlDone) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-bot-XXXXXX");
        if (mkdtemp(pattern.data())) folder = pattern;
        engine.Set(engine::KeyValueStore::OpenInMemory());
        engine.Get<engine::KeyValueStore>().SetInt("LvlDone", lvlDone);
        engine.Set(std::make_unique<engine::DataFolder>(folder));
        engine.Set(std::make_unique<engine::Resources>(VR_ASSET_DIR));
        engine.Set(std::make_unique<engine::AudioEngine>());
        engine.Set(std::make_unique<engine::Haptics>(engine));
        // A made-up rewarded unit and a started ad stand-in, as the consent screens leave it:
        // the fill tutorial floods the skin around its tattoo, and only the eraser, unlocked
        // by a rewarded ad, takes that back.
        auto settings = std::make_unique<engine::BuildSettings>();
        settings->sdkKey = "bot-test-key";
        settings->rewardedAdUnitId = "bot-test-rewarded";
        engine.Set(std::move(settings));
        engine::AdMediation& ads = engine::AdMediation::Install(engine);
        ads.SetSdkKey("bot-test-key");
        ads.InitializeSdk();
        engine::AnalyticsLog::Install(engine, folder);
        engine::SocialSdk::Install(engine);
        engine::Attribution::Install(engine);
        engine::CrossPromo::Install(engine);
        engine::RatingPrompt::Install(engine);
        engine.SetTraceSink([this](const nlohmann::json& e) {
            if (e.value("type", "") == "message") messages.push_back(e);
        });
        RegisterGameScenes(engine.scenes());
        engine.scenes().LoadScene("Game");
    }
    ~GameRun() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }

    void Frame() { engine.Step(1.0 / 60.0); }
    const nlohmann::json* Message(const std::string& name) const {
        for (const nlohmann::json& m : messages)
            if (m.value("name", "") == name) return &m;
        return nullptr;
    }
    // Runs frames until the message is published; false after `seconds` of game.
    bool Until(const std::string& name, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !Message(name); ++i) Frame();
        return Message(name) != nullptr;
    }
    bool UntilStarted(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !Message("TattooSelected"); ++i) {
            engine::Scene* scene = engine.scenes().current();
            MainOverlayView* home = scene ? scene->FindFirst<MainOverlayView>() : nullptr;
            if (i % 30 == 29 && home && home->startTatoo &&
                home->startTatoo->gameObject().activeInHierarchy())
                engine::ui::EventSystem::Click(home->startTatoo->gameObject());
            Frame();
        }
        return Message("TattooSelected") != nullptr;
    }
    DrawView* View() {
        engine::Scene* scene = engine.scenes().current();
        return scene ? scene->FindFirst<DrawView>() : nullptr;
    }

    engine::Engine engine;
    std::vector<nlohmann::json> messages;

private:
    std::filesystem::path folder;
};

struct LevelCase {
    int lvlDone;
    const char* what;
};

class AutoDrawLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AutoDrawLevel, DrawsTheRequestedTattooAcceptsFinishAndPlaysOn) {
    GameRun run(GetParam().lvlDone);
    // The customer sits down and asks for a tattoo: on the very first level by itself, later
    // once the player presses the floor's start button.
    ASSERT_TRUE(run.UntilStarted(20)) << "no tattoo was selected";
    for (int i = 0; i < 180; ++i) run.Frame();
    DrawView* view = run.View();
    ASSERT_NE(view, nullptr);
    if (!view->bg || !view->bg->activeInHierarchy()) {
        // The home overlay opens the drawing screen; where it is not wired up yet, open it the
        // way it does.
        view->Show();
        if (engine::ui::CanvasGroup* group = view->CanvasGroup()) group->alpha = 1;
    }
    bot::AutoDraw draw(run.engine, 1.0f);
    engine::ScriptRunner::Status status;
    for (int i = 0; i < 60 * 60 * 10; ++i) {
        status = draw.Poll();
        if (status.kind != engine::ScriptRunner::Status::Kind::Continue) break;
        run.Frame();
    }
    ASSERT_EQ(status.kind, engine::ScriptRunner::Status::Kind::Done) << status.reason;
    ASSERT_TRUE(run.Message("TattooCompleted"));
    ASSERT_TRUE(run.Until("TattooScore", 5));
    EXPECT_GE(run.Message("TattooScore")->at("fields").at("score").get<float>(), 90.0f);

    // From the results screen, autoplay takes Continue and Play, which ends the level.
    bot::AutoPlay play(run.engine, 1, 1.0f);
    for (int i = 0; i < 60 * 60; ++i) {
        status = play.Poll();
        if (status.kind != engine::ScriptRunner::Status::Kind::Continue) break;
        run.Frame();
    }
    ASSERT_EQ(status.kind, engine::ScriptRunner::Status::Kind::Done) << status.reason;
    EXPECT_EQ(play.LevelsPlayed(), 1);
    EXPECT_TRUE(run.Message("BackFromDrwaing"));
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoDrawLevel,
                         ::testing::Values(LevelCase{0, "the drawing tutorial"},
                                           LevelCase{1, "the fill tutorial"},
                                           LevelCase{2, "a regular level"}));

TEST(AutoPlayCommand, RefusesMalformedArgumentsBeforeTheFirstFrame) {
    engine::Engine engine;
    engine::ScriptRunner runner(engine);
    bot::AutoDraw::Register(runner);
    for (const char* line : {"autodraw 2", "autodraw x", "autodraw 0.5 1", "autoplay", "autoplay 0",
                             "autoplay 2 -1", "autoplay 1.5"}) {
        std::string error;
        EXPECT_FALSE(runner.Parse(line, error)) << line;
        EXPECT_NE(error.find("line 1"), std::string::npos) << line;
    }
    std::string error;
    EXPECT_TRUE(runner.Parse("autodraw\nautodraw 0.3\nautoplay 2\nautoplay 1 0.7", error)) << error;
}

TEST(AutoPlayCommand, PlaysWholeLevelsFromTheEmptyFloorThroughTheRunner) {
    GameRun run(0);
    engine::ScriptRunner runner(run.engine);
    bot::AutoDraw::Register(runner);
    std::string error;
    auto script = runner.Parse("autoplay 3\n", error);
    ASSERT_TRUE(script) << error;
    std::ostringstream errors;
    ASSERT_EQ(runner.Run(*script, errors), 0) << errors.str();
    // The two tutorials and a first regular tattoo, each drawn to three stars and left once.
    int levels = 0, scores = 0;
    for (const nlohmann::json& m : run.messages) {
        if (m.value("name", "") == "BackFromDrwaing") ++levels;
        if (m.value("name", "") != "TattooScore") continue;
        ++scores;
        EXPECT_GE(m.at("fields").at("score").get<float>(), 90.0f) << m.dump();
    }
    EXPECT_EQ(levels, 3);
    EXPECT_EQ(scores, 3);
}

}  // namespace
