#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/runner/FingerTap.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/BuildSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/AutoDraw.h"
#include "game/bot/AutoPlay.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/input/Input.h"
#include "game/drawing/Canvas.h"
#include "game/drawing/DrawView.h"
#include "game/drawing/Drawable.h"
#include "game/studio/MainOverlayView.h"
#include "tests/game/setup/InProcessGame.h"

namespace {

// The real "Game" scene as the program sets it up, with "LvlDone" seeded and the ad stand-in
// started as the consent screens leave it: the fill tutorial floods the skin around its
// tattoo, and only the eraser, unlocked by a rewarded ad, takes that back.
class GameRun : public gametest::InProcessGame {
public:
    explicit GameRun(int lvlDone)
        : InProcessGame("Game", [lvlDone](InProcessGame& g) {
              g.store().SetInt("LvlDone", lvlDone);
              auto& ads = g.engine.Get<engine::AdMediation>();
              ads.SetSdkKey(g.engine.Get<engine::BuildSettings>().sdkKey);
              ads.InitializeSdk();
          }) {}

    void Frame() { Frames(1); }
    // Runs frames until the message is published; false after `seconds` of game.
    bool Until(const std::string& name, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !Message(name); ++i) Frame();
        return Message(name) != nullptr;
    }
    bool UntilStarted(float seconds) {
        std::unique_ptr<engine::FingerTap> tap;
        for (int i = 0; i < static_cast<int>(seconds * 60) && !Message("TattooSelected"); ++i) {
            engine::Scene* scene = engine.scenes().current();
            MainOverlayView* home = scene ? scene->FindFirst<MainOverlayView>() : nullptr;
            if (!tap && i % 30 == 29 && home && home->startTatoo &&
                home->startTatoo->gameObject().activeInHierarchy()) {
                tap = std::make_unique<engine::FingerTap>(engine, home->startTatoo->gameObject());
                if (!tap->blocked().empty()) tap.reset();
            }
            if (tap && tap->Poll().kind != engine::ScriptRunner::Status::Kind::Continue) tap.reset();
            Frame();
        }
        return Message("TattooSelected") != nullptr;
    }
    DrawView* View() {
        engine::Scene* scene = engine.scenes().current();
        return scene ? scene->FindFirst<DrawView>() : nullptr;
    }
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

TEST(AutoPlayCommand, StopsNamingWhatCoversTheButtonItMustPressAndPressesNothingBeneath) {
    GameRun run(2);
    run.Frame();
    // A sheet over the whole screen, above every screen of the game, that lets nothing through.
    engine::Scene& scene = *run.engine.scenes().current();
    engine::GameObject& sheet = scene.CreateObject("Sheet");
    sheet.AddComponent<engine::ui::RectTransform>();
    sheet.AddComponent<engine::ui::Canvas>().sortingOrder = 500;
    engine::GameObject& glass = scene.CreateObject("Glass", &sheet);
    glass.AddComponent<engine::ui::RectTransform>().StretchToParent();
    glass.AddComponent<engine::ui::Image>().color = engine::Color::Clear();

    bot::AutoPlay play(run.engine, 1, 1.0f);
    play.stallLimit = 8;
    engine::ScriptRunner::Status status;
    for (int i = 0; i < 60 * 30; ++i) {
        status = play.Poll();
        if (status.kind != engine::ScriptRunner::Status::Kind::Continue) break;
        run.Frame();
    }
    ASSERT_EQ(status.kind, engine::ScriptRunner::Status::Kind::Fail);
    EXPECT_NE(status.reason.find("the last press was blocked: Sheet/Glass takes the tap at "),
              std::string::npos)
        << status.reason;
    EXPECT_NE(status.reason.find("StartTatoo"), std::string::npos) << status.reason;
    EXPECT_FALSE(run.Message("CharacterReset"));
}

TEST(AutoPlayCommand, RefusesMalformedArgumentsBeforeTheFirstFrame) {
    engine::Engine engine;
    engine::ScriptRunner runner(engine);
    bot::AutoDraw::Register(runner);
    for (const char* line : {"autodraw 2", "autodraw x", "autodraw 0.5 1", "autoplay", "autoplay 0",
                             "autoplay 2 -1", "autoplay 1.5", "autoplay 2 decline=tips",
                             "autoplay 2 1 declines=vip", "autoplay 2 1 decline=vip,,offer",
                             "autoplay 2 decline=vip 1"}) {
        std::string error;
        EXPECT_FALSE(runner.Parse(line, error)) << line;
        EXPECT_NE(error.find("line 1"), std::string::npos) << line;
    }
    std::string error;
    EXPECT_TRUE(runner.Parse("autodraw\nautodraw 0.3\nautoplay 2\nautoplay 1 0.7\n"
                             "autoplay 2 decline=vip\nautoplay 2 1 decline=tipjar,giftbox,offer,vip",
                             error))
        << error;
}

TEST(AutoPlayCommand, PlaysWholeLevelsFromTheEmptyFloorThroughTheRunner) {
    GameRun run(0);
    ASSERT_EQ(run.Play("autoplay 3\n"), 0) << run.errors;
    // The two tutorials and a first regular tattoo, each drawn to three stars and left once.
    int levels = 0, scores = 0;
    for (const nlohmann::json& m : run.Trace()) {
        if (m.value("name", "") == "BackFromDrwaing") ++levels;
        if (m.value("name", "") != "TattooScore") continue;
        ++scores;
        EXPECT_GE(m.at("fields").at("score").get<float>(), 90.0f) << m.dump();
    }
    EXPECT_EQ(levels, 3);
    EXPECT_EQ(scores, 3);
}

}  // namespace

// A new player who does exactly what each lesson shows, and nothing else, earns three stars
// on it: the bot follows the hints only (the highlighted needle, a tap on the skin, tracing
// with the given ink and needle; or holding the ring until the heart is full). Nothing is
// left on the bare skin around the tattoo.
class Lesson : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Lesson, ItsHintsAloneEarnThreeStarsAndLeaveTheBareSkinBare) {
    GameRun run(GetParam().lvlDone);
    ASSERT_TRUE(run.UntilStarted(20)) << "no tattoo was selected";
    for (int i = 0; i < 180; ++i) run.Frame();
    bot::AutoDraw draw(run.engine, 1.0f);
    draw.hintsOnly = true;
    engine::ScriptRunner::Status status;
    for (int i = 0; i < 60 * 60 * 10; ++i) {
        status = draw.Poll();
        if (status.kind != engine::ScriptRunner::Status::Kind::Continue) break;
        run.Frame();
    }
    ASSERT_EQ(status.kind, engine::ScriptRunner::Status::Kind::Done) << status.reason;
    ASSERT_TRUE(run.Until("TattooScore", 5));
    EXPECT_GE(run.Message("TattooScore")->at("fields").at("score").get<float>(), 90.0f)
        << GetParam().what;

    const Penwork::Canvas* canvas = Penwork::Drawable::Instance->canvas();
    DrawView* view = run.View();
    ASSERT_TRUE(canvas && view);
    std::shared_ptr<engine::Sprite> tattoo =
        view->refImg ? view->refImg->sprite : std::shared_ptr<engine::Sprite>();
    ASSERT_TRUE(tattoo && tattoo->texture);
    std::vector<engine::Color32> reference = tattoo->texture->GetPixels32();
    const std::vector<engine::Color32>& drawn = canvas->layer1().pixels;
    ASSERT_EQ(reference.size(), drawn.size());
    size_t leaked = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (reference[i].a == 0 && drawn[i].a > 229) ++leaked;
    // A few pixels of a traced line's edge, not a flood.
    EXPECT_LT(leaked, drawn.size() / 50) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Lessons, Lesson,
                         ::testing::Values(LevelCase{0, "the drawing lesson"},
                                           LevelCase{1, "the fill lesson"}));

// A hold of the fill lesson that ends before a second of filling takes the fill back and says
// how long to hold; the heart's outline stays inked.
TEST(Lesson, AFillHoldTooShortSaysHowLongToHold) {
    GameRun run(1);
    ASSERT_TRUE(run.UntilStarted(20)) << "no tattoo was selected";
    for (int i = 0; i < 180; ++i) run.Frame();
    DrawView* view = run.View();
    ASSERT_TRUE(view && view->obFillSize && view->fillRetryOB);
    engine::FingerTap tap(run.engine, view->obFillSize->gameObject());
    ASSERT_EQ(tap.blocked(), "");
    while (tap.Poll().kind == engine::ScriptRunner::Status::Kind::Continue) run.Frame();
    for (int i = 0; i < 10; ++i) run.Frame();
    EXPECT_FALSE(view->fillRetryOB->activeInHierarchy());

    const Penwork::Canvas* canvas = Penwork::Drawable::Instance->canvas();
    auto painted = [canvas](engine::Color32 c) {
        size_t n = 0;
        for (const engine::Color32& p : canvas->layer1().pixels) n += p == c ? 1 : 0;
        return n;
    };
    const engine::Color32 red{255, 0, 0, 255}, black{0, 0, 0, 255};
    size_t outline = painted(black);
    EXPECT_GT(outline, 1000u) << "the heart comes outlined";
    // The gate (0.75 s), five still frames and 0.3 s, then half a second of filling.
    run.engine.input().QueuePointerDown({562, 1300});
    for (int i = 0; i < 45 + 5 + 18 + 30; ++i) run.Frame();
    run.engine.input().QueuePointerUp();
    for (int i = 0; i < 3; ++i) run.Frame();
    EXPECT_TRUE(view->fillRetryOB->activeInHierarchy());
    EXPECT_TRUE(view->fillHandOB->activeInHierarchy());
    EXPECT_EQ(painted(red), 0u);
    EXPECT_EQ(painted(black), outline);
}
