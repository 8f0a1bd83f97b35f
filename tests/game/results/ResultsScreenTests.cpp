// The results screen in the real "Game" scene, headless: the final check and its TattooScore,
// the result's flow to Play and Restart with the saved progress, the offers' payouts, and the
// checker's overlapping checks. The trace is read as the runner writes it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/sdk/AdMediation.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/FrameStep.h"
#include "game/base/GameEvents.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/GameManager.h"
#include "game/content/ContentCatalogue.h"
#include "game/content/DynamicSprite.h"
#include "game/drawing/DrawView.h"
#include "game/drawing/Drawable.h"
#include "game/results/CompleteToastController.h"
#include "game/results/CompleteToastView.h"
#include "game/results/CompletitionCheckerBehaviour.h"
#include "game/results/ScoreBreakdownView.h"
#include "game/results/ScreenCapture.h"
#include "game/scoring/CompletitionCheck.h"
#include "game/scoring/ScoreBreakdown.h"
#include "tests/game/setup/InProcessGame.h"

namespace {

using gametest::kStep;

// The game scene as the program sets it up, the ad SDK up as the boot scene leaves it; seed
// writes the store before the first frame.
struct GameScene : gametest::InProcessGame {
    // Filled by the sink set in the constructor body, so entries from the base's own construction
    // are missing. Tests note trace.size() before an action and read from that index on.
    std::vector<nlohmann::json> trace;
    // Copy of the controller's data, taken at the end of Select and empty until then. Draw loads
    // the reference through it, and its sprite's name is the store key of the tattoo's best stars.
    TattooData tattoo;

    // The base receives one setup callback that runs the seed first, then the ads, then the load
    // mode. An empty seed is skipped, which leaves the store as the base made it.
    explicit GameScene(std::function<void(engine::KeyValueStore&)> seed = {})
        : InProcessGame("Game", [seed](InProcessGame& g) {
              if (seed) seed(g.store());
              g.StartAds();
              // No interstitial comes between a result and the studio to stop the clock.
              g.engine.Get<engine::AdMediation>().SetLoadMode(
                  engine::AdFormat::Interstitial, engine::AdMediation::LoadMode::Hold);
          }) {
        // The sink holds this, so the fixture has to stay at one address for as long as the engine
        // can emit entries. It goes in before the two frames so that their messages are recorded
        // too.
        engine.SetTraceSink([this](const nlohmann::json& e) { trace.push_back(e); });
        Frames(2);
    }
    // Time moves by a fixed step, not by the clock, so a wait is a count of frames and gives the
    // same result on a slow machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    GameManager& hub() { return *GameManager::Instance; }
    CompleteToastController& controller() { return *hub().completeToastController; }
    CompleteToastView& view() { return *controller().completeToastView; }
    CompletitionChecker& checker() { return *hub().completitionChecker; }

    // Waits for the studio to seat a customer and select their tattoo, as in a real level;
    // past the first level the player starts it, as the home overlay's start button does.
    void Select() {
        // If 30 frames bring no tattoo, CharacterReset is published once and the loop gives the
        // studio up to 20 * 60 = 1200 more frames, ending as soon as a name appears. A failed
        // ASSERT here returns from Select alone and the test goes on, so the first failure
        // reported is the one to read.
        Frames(30);
        if (controller().data.tattoo.Name().empty())
            GameEvents::Publish(GameEvents::CharacterReset{});
        for (int i = 0; i < 20 * 60 && controller().data.tattoo.Name().empty(); ++i) Frames(1);
        tattoo = controller().data;
        ASSERT_FALSE(tattoo.tattoo.Name().empty()) << "no tattoo was selected";
        Frames(1);
    }
    // Paints the reference's pixels of the lowest `share` of the rows into the drawing.
    std::shared_ptr<engine::Texture> Draw(float share) {
        // Returns null when the reference, the canvas or its first layer is missing, which callers
        // check. The pixels are not scaled to the layer. The cut is an index into the pixel array:
        // with 100 pixels and a share of 0.6, pixels 0 to 59 are kept and 60 to 99 become
        // transparent.
        auto reference = tattoo.tattoo.Load();
        auto* canvas = Penwork::Drawable::Instance;
        if (!reference || !canvas || !canvas->layer1) return nullptr;
        auto pixels = reference->texture->GetPixels32();
        for (size_t i = static_cast<size_t>(pixels.size() * share); i < pixels.size(); ++i)
            pixels[i] = {0, 0, 0, 0};
        canvas->layer1->SetPixels32(pixels);
        canvas->layer1->Apply();
        return canvas->layer1;
    }
    // Opens the screen with a score of our choosing: the checker is kept from scoring.
    void OpenWithScore(float percent) {
        // This has to come before TattooCompleted, or the checker could publish a TattooScore of
        // its own beside the chosen one. It is not switched on again, so a later real check in the
        // same scene would need that done first.
        checker().gameObject().SetActive(false);
        GameEvents::Publish(GameEvents::TattooCompleted{});
        Frames(1);
        GameEvents::Publish(GameEvents::TattooScore{percent});
        // The whole result: window, stars, fills, page progress, the offer and Continue.
        Frames(12 * 60);
    }
    // Runs the button's handlers directly once it is known to be visible, with no pointer input.
    // It does not look at IsInteractable, so a test that cares about a locked button must ask for
    // that itself.
    void Click(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().Path();
        button->onClick.Invoke();
    }
    // The names of the published messages, in order, from the trace index `from` on.
    std::vector<std::string> Messages(size_t from = 0) const {
        // Other kinds of trace entry are dropped, so positions in the result are not trace
        // indices. An index equal to the trace's size gives an empty list.
        std::vector<std::string> names;
        for (size_t i = from; i < trace.size(); ++i)
            if (trace[i]["type"] == "message") names.push_back(trace[i]["name"]);
        return names;
    }
    // Searches from the newest entry back and gives null when the message was never published. The
    // pointer leads into the trace vector, and a new entry may move its storage, so read what is
    // needed before running more frames.
    const nlohmann::json* Last(const std::string& name) const {
        for (auto it = trace.rbegin(); it != trace.rend(); ++it)
            if ((*it)["type"] == "message" && (*it)["name"] == name) return &*it;
        return nullptr;
    }
    // Tests compare this with a balance taken before the result, so they do not depend on what the
    // player starts with.
    int64_t Cash() { return hub().wallet.standardCurrency.Value(); }
};

TEST(ResultsScreen, TheFinishedDrawingIsScoredLikeTheCoreScoresTheSameLayers) {
    // The expected score comes from running the core's check to its end over the same two textures
    // before the event is published. The component must then arrive at that value although it
    // works across frames.
    GameScene game;
    game.Select();
    auto drawing = game.Draw(0.7f);
    ASSERT_NE(drawing, nullptr);
    auto reference = game.tattoo.tattoo.Load()->texture;
    game::CompletitionCheck expected;
    expected.Begin(game::PixelView{reference->width(), reference->height(), reference->Data32()},
                   game::PixelView{drawing->width(), drawing->height(), drawing->Data32()}, true);
    while (!expected.Done()) expected.Step();

    size_t from = game.trace.size();
    GameEvents::Publish(GameEvents::TattooCompleted{});
    // No frame has run since the publish, so the screen has to open within the event itself.
    EXPECT_TRUE(game.view().bg->activeInHierarchy());
    game.Frames(40);

    // Names are searched rather than compared as a whole list, because other messages may come
    // between. Were TattooCompleted missing, its iterator would be the end and the order check
    // would fail as well.
    std::vector<std::string> names = game.Messages(from);
    auto completed = std::find(names.begin(), names.end(), "TattooCompleted");
    auto scored = std::find(names.begin(), names.end(), "TattooScore");
    ASSERT_NE(scored, names.end());
    EXPECT_LT(completed, scored);
    const nlohmann::json* score = game.Last("TattooScore");
    EXPECT_FLOAT_EQ(score->at("fields").at("score").get<float>(), expected.Score());
    // Guards the comparison above: two checks that both gave up with a score near zero would agree
    // too.
    EXPECT_GT(expected.Score(), 25.0f);
    // The evaluating phase followed the final check to its end.
    EXPECT_EQ(game.checker().PixelCount(), CompleteToastController::fullPixelCount);
}

TEST(ResultsScreen, SeeWhereShowsTheFinalChecksClassesWhoseCountsGiveBackItsScore) {
    GameScene game;
    game.Select();
    // Only part of the reference is drawn, so that the check finds pixels of the class Bare, whose
    // count is tested below.
    ASSERT_NE(game.Draw(0.6f), nullptr);
    engine::Scene& scene = *game.engine.scenes().current();
    auto* breakdown = scene.Find("ScoreBreakdown")->GetComponent<ScoreBreakdownView>();
    ASSERT_NE(breakdown, nullptr);
    GameEvents::Publish(GameEvents::TattooCompleted{});
    // Not before the final check has reported.
    game.Frames(5);
    // Five frames are too few for the check to finish, so neither the button nor the breakdown may
    // be there yet.
    EXPECT_FALSE(breakdown->seeWhereBtn->gameObject().activeInHierarchy());
    EXPECT_EQ(game.checker().FinalBreakdown(), nullptr);
    game.Frames(40);
    game.Click(breakdown->seeWhereBtn);
    EXPECT_TRUE(breakdown->panel->activeInHierarchy());
    // The checker owns this breakdown and gives null once the next tattoo is selected. Nothing may
    // be read through the pointer after the TattooSelected at the end of the test.
    const game::ScoreBreakdown* classes = game.checker().FinalBreakdown();
    ASSERT_NE(classes, nullptr);
    const float published = game.Last("TattooScore")->at("fields").at("score").get<float>();
    // Compared exactly and not with a tolerance: the score worked out from the class counts must
    // be the very number that was published.
    EXPECT_EQ(classes->Score(), published);
    EXPECT_GT(classes->Count(game::PixelClass::Bare), 0);
    EXPECT_NE(breakdown->score->text.find("x 100 = "), std::string::npos);
    ASSERT_NE(breakdown->picture->sprite, nullptr);
    // The picture has one column for each column of the classes, so a scaled picture would fail
    // here.
    EXPECT_EQ(breakdown->picture->sprite->texture->width(), classes->Width());
    game.Click(breakdown->closeBtn);
    EXPECT_FALSE(breakdown->panel->activeInHierarchy());
    // The next tattoo starts without a breakdown.
    GameEvents::Publish(GameEvents::TattooSelected{0, game.tattoo});
    EXPECT_FALSE(breakdown->seeWhereBtn->gameObject().activeInHierarchy());
    EXPECT_EQ(game.checker().FinalBreakdown(), nullptr);
}

TEST(ResultsScreen, PlayBanksTheResultAndSendsThePlayerHome) {
    // These starting values make each gain visible: 7 stars become 9, 4 levels become 5 and 3
    // games become 4.
    GameScene game([](engine::KeyValueStore& s) {
        s.SetInt("TotalStars", 7);
        s.SetInt("LvlDone", 4);
        s.SetInt("GamesPlayed", 3);
    });
    game.Select();
    const int64_t cash = game.Cash();
    game.OpenWithScore(87);
    // The reward stays blank until Continue is pressed, even though the whole rating has been
    // shown by now.
    EXPECT_EQ(game.view().rewardText->text, "");
    game.Click(game.view().continueBtn);
    game.Frames(3 * 60);
    // The rewards used in these tests fit 2.5 for each percent with the fraction dropped: 87 gives
    // 217.5 and so 217, while 12 gives 30.
    EXPECT_EQ(game.view().rewardText->text, "217");
    // The best stars are saved when the result closes, before Play.
    EXPECT_EQ(game.store().GetInt(game.tattoo.tattoo.Name(), -9), 2);

    // Taken after the waiting, so that the list holds only what the press on Play publishes. No
    // frame runs before it is read, which means the handler must publish everything at once.
    size_t from = game.trace.size();
    game.Click(game.view().playBtn);
    std::vector<std::string> names = game.Messages(from);
    std::vector<std::string> order;
    // Messages outside these four may be published as well. Dropping them keeps the test about the
    // order of the four, spelled here as the messages themselves spell them.
    for (auto& n : names)
        if (n == "BackToHome" || n == "BackFromDrwaing" || n == "CheckInterstitial" ||
            n == "AddToWallet")
            order.push_back(n);
    EXPECT_EQ(order, (std::vector<std::string>{"BackToHome", "BackFromDrwaing",
                                               "CheckInterstitial", "AddToWallet"}));
    // The field named stars carries the score as a fraction, 87 / 100, and not the two stars that
    // are added to the total.
    EXPECT_FLOAT_EQ(game.Last("BackFromDrwaing")->at("fields").at("stars").get<float>(), 0.87f);
    EXPECT_EQ(game.store().GetInt("TotalStars", -1), 9);
    EXPECT_EQ(game.store().GetInt("LvlDone", -1), 5);
    EXPECT_EQ(game.store().GetInt("GamesPlayed", -1), 4);
    // The fourth tattoo of the day ends it and brings the VIP.
    EXPECT_EQ(game.store().GetInt("NewDay", 0), 1);
    EXPECT_EQ(game.store().GetInt("VIP", 0), 1);
    // The sum paid is the sum that was shown, with no bonus since no offer was taken.
    EXPECT_EQ(game.Cash(), cash + 217);
}

// The tattoo's stars in the store before the result, the score given, and the stars expected once
// the result has closed.
struct BestCase {
    int saved;
    float percent;
    int after;
};

TEST(ResultsScreen, TheTattoosBestStarsAreOnlyRaised) {
    // 30 percent must not lower a saved 3, and 95 percent lifts 1 to 3. With -3 saved, 10 percent
    // earns no star, yet 0 is still the higher value and replaces it.
    for (BestCase c : {BestCase{3, 30, 3}, BestCase{1, 95, 3}, BestCase{-3, 10, 0}}) {
        SCOPED_TRACE(std::to_string(c.saved) + " then " + std::to_string(c.percent));
        GameScene game;
        game.Select();
        // Written after Select because the key is the tattoo's name, which is not known before.
        // Each case has a scene of its own, so no stars carry over from the one before.
        game.store().SetInt(game.tattoo.tattoo.Name(), c.saved);
        game.OpenWithScore(c.percent);
        game.Click(game.view().continueBtn);
        game.Frames(3 * 60);
        // The default of -9 is no value used in the cases, so a missing key cannot pass for a
        // saved one.
        EXPECT_EQ(game.store().GetInt(game.tattoo.tattoo.Name(), -9), c.after);
    }
}

TEST(ResultsScreen, AScoreThatIsNotANumberShowsNoStarsPaysNothingAndSavesOnlyNumbers) {
    // Both values slip past ordinary range checks in their own way: every ordered comparison with
    // NaN is false, and infinity lies above any threshold, so it would earn full stars if it were
    // only compared.
    for (float percent : {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(percent);
        GameScene game([](engine::KeyValueStore& s) {
            s.SetInt("TotalStars", 5);
            s.SetInt("LvlDone", 4);
        });
        game.Select();
        const int64_t cash = game.Cash();
        game.OpenWithScore(percent);
        // The lowest rating text appears although the first star does not light up, so the player
        // still gets an answer and can go on.
        EXPECT_TRUE(game.view().text1Star->gameObject().activeInHierarchy());
        EXPECT_FALSE(game.view().star1.starParticle->activeInHierarchy());
        game.Click(game.view().continueBtn);
        game.Frames(3 * 60);
        EXPECT_EQ(game.view().rewardText->text, "0");
        size_t from = game.trace.size();
        game.Click(game.view().playBtn);
        auto names = game.Messages(from);
        // With nothing to pay, the message is left out altogether and not sent with an amount of
        // zero.
        EXPECT_EQ(std::count(names.begin(), names.end(), "AddToWallet"), 0);
        // The score is turned into a plain 0 before it leaves the screen, so what listens to this
        // message never has to deal with NaN or infinity.
        EXPECT_EQ(game.Last("BackFromDrwaing")->at("fields").at("stars").get<float>(), 0.0f);
        EXPECT_EQ(game.store().GetInt("TotalStars", -1), 5);
        // This holds whether 0 was saved or the key was never written, as the default is 0 too.
        EXPECT_EQ(game.store().GetInt(game.tattoo.tattoo.Name(), 0), 0);
        EXPECT_EQ(game.Cash(), cash);
    }
}

TEST(ResultsScreen, RestartBanksNothing) {
    GameScene game([](engine::KeyValueStore& s) {
        s.SetInt("TotalStars", 7);
        s.SetInt("LvlDone", 4);
    });
    game.Select();
    // A score of 95 is worth three stars, so banking by mistake would raise the total from 7 to 10
    // and could not go unnoticed.
    game.OpenWithScore(95);
    game.Click(game.view().continueBtn);
    game.Frames(3 * 60);
    size_t from = game.trace.size();
    game.Click(game.view().restartBtn);
    std::vector<std::string> names = game.Messages(from);
    ASSERT_GE(names.size(), 2u);
    // The interstitial check has to come before the level restarts, and both must be the first
    // messages of the press.
    EXPECT_EQ(names[0], "CheckInterstitial");
    EXPECT_EQ(names[1], "RestartLevel");
    EXPECT_EQ(game.store().GetInt("TotalStars", -1), 7);
    EXPECT_EQ(game.store().GetInt("LvlDone", -1), 4);
    // The level worked out from the store still belongs to the tattoo just shown, whose index is
    // one higher, so the same tattoo comes up again.
    EXPECT_EQ(GameManager::CurrentLevel(game.store()), game.controller().tattooIndex - 1);
}

// The reward is kept as text because it is compared with the label, and is parsed where the number
// is needed. The bonus is what the wallet gains as soon as the video ends: 30 + 50 gives the 80 of
// the first case, 217 + 217 the 434 of the second.
struct CashCase {
    float percent;
    const char* reward;
    int64_t bonus;
    // What the button promises and the pay shows after the video: what is really paid.
    const char* withBonus;
};

TEST(ResultsScreen, TheCashBonusShowsWhatItPaysNowAndOnPlay) {
    // A reward of 30 is paid 50 at once and 30 on Play; from 50 up the bonus doubles the pay.
    for (CashCase c : {CashCase{12, "30", 50, "80"}, CashCase{87, "217", 217, "434"}}) {
        SCOPED_TRACE(c.percent);
        GameScene game([](engine::KeyValueStore& s) { s.SetInt("LvlDone", 4); });
        game.Select();
        const int64_t cash = game.Cash();
        game.OpenWithScore(c.percent);
        game.Click(game.view().continueBtn);
        game.Frames(3 * 60);
        // The offer names the whole pay and not the extra part, while the reward beside it still
        // shows the plain amount.
        EXPECT_EQ(game.view().adBonusText->text, c.withBonus);
        EXPECT_EQ(game.view().rewardText->text, c.reward);
        const int64_t reward = std::stoll(c.reward);

        // The reward handler is called directly, so the test needs no ad to load or play.
        game.controller().OnRewardDoneCash("rv-unit", engine::AdReward{});
        // With the button gone, the player cannot take the same bonus a second time.
        EXPECT_FALSE(game.view().adBonusBtn->gameObject().activeSelf());
        EXPECT_EQ(game.Cash(), cash + c.bonus);
        // The new sum is read only after 60 frames, while the wallet was already checked above
        // without waiting.
        game.Frames(60);
        EXPECT_EQ(game.view().rewardText->text, c.withBonus);
        game.Click(game.view().playBtn);
        // Ties the promise to the money: the wallet's whole gain, written as text, must equal what
        // the button said.
        EXPECT_EQ(std::to_string(game.Cash() - cash), c.withBonus);
        EXPECT_EQ(game.Cash(), cash + c.bonus + reward);
    }
}

TEST(ResultsScreen, PlayAndRestartCloseTheScreenAndLockItWhileItGoes) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "Restart" : "Play");
        GameScene game([](engine::KeyValueStore& s) { s.SetInt("LvlDone", 4); });
        game.Select();
        game.OpenWithScore(70);
        game.Click(game.view().continueBtn);
        game.Frames(3 * 60);
        game.Click(restart ? game.view().restartBtn : game.view().playBtn);
        // Still on screen for its outro, but nothing on it takes a press, not even a press
        // that reaches a button's handlers directly.
        ASSERT_TRUE(game.view().bg->activeInHierarchy());
        size_t from = game.trace.size();
        for (engine::ui::Button* button :
             {game.view().playBtn, game.view().restartBtn, game.view().adBonusBtn}) {
            // Click would not notice a locked button, so the flag is checked here and the handlers
            // are then run anyway, which must have no effect.
            EXPECT_FALSE(button->IsInteractable()) << button->gameObject().Path();
            button->onClick.Invoke();
        }
        EXPECT_EQ(game.Messages(from), std::vector<std::string>{});
        // Play has counted its level once, 4 to 5, and the extra presses have not counted it
        // again. Restart leaves it at 4.
        EXPECT_EQ(game.store().GetInt("LvlDone", -1), restart ? 4 : 5);
        game.Frames(40);
        EXPECT_FALSE(game.view().bg->activeInHierarchy());
    }
}

TEST(ResultsScreen, AResultOpenedWhileTheLastOneClosesStaysOpen) {
    GameScene game([](engine::KeyValueStore& s) { s.SetInt("LvlDone", 4); });
    game.Select();
    game.OpenWithScore(70);
    game.Click(game.view().continueBtn);
    game.Frames(3 * 60);
    game.Click(game.view().restartBtn);
    // The test above allows 40 frames for the outro, so after 10 the first result is still closing
    // when the next one opens.
    game.Frames(10);
    // The tattoo drawn again and accepted before the first result had gone.
    game.OpenWithScore(95);
    // Opening ran for 12 * 60 frames, long enough for a close left over from the first result to
    // have hidden the screen or kept its buttons locked.
    EXPECT_TRUE(game.view().bg->activeInHierarchy());
    EXPECT_TRUE(game.view().continueBtn->IsInteractable());
    game.Click(game.view().continueBtn);
    game.Frames(3 * 60);
    game.Click(game.view().playBtn);
    // Restart counted nothing and this Play counts one level, so 4 becomes 5.
    EXPECT_EQ(game.store().GetInt("LvlDone", -1), 5);
}

// The reference of the tattoo cannot be loaded, or the drawing is another size than it.
enum class Refusal { MissingReference, OtherSize };

TEST(ResultsScreen, ARefusedFinalCheckStillReachesTheRatingWithOneLogLine) {
    for (Refusal refusal : {Refusal::MissingReference, Refusal::OtherSize}) {
        SCOPED_TRACE(refusal == Refusal::MissingReference ? "missing reference" : "other size");
        GameScene game([](engine::KeyValueStore& s) { s.SetInt("LvlDone", 4); });
        game.Select();
        CompletitionChecker& checker = game.checker();
        if (refusal == Refusal::MissingReference) {
            // Only the checker's copy of the tattoo is changed. The controller keeps the real one,
            // so the failure stays within the check.
            checker.data.tattoo =
                DynamicSprite("Tattoos/no_such_tattoo", &game.engine.Get<engine::Resources>());
        } else {
            // A separate object holds a 256 x 256 drawing and the checker is pointed at it. The
            // canvas of the drawing screen stays as it was.
            engine::GameObject& holder =
                game.engine.scenes().current()->CreateObject("SmallDrawing");
            auto& renderer = holder.AddComponent<engine::SpriteRenderer>();
            renderer.sprite = std::make_shared<engine::Sprite>(
                engine::Sprite::FromTexture(std::make_shared<engine::Texture>(256, 256)));
            checker.drawingCanvas = &renderer;
        }
        std::vector<std::string> problems;
        // The listener writes into a local vector, so it has to be removed before that goes out of
        // scope. Keep anything that can return early, such as an ASSERT, out of the lines up to
        // the removal.
        int listener = engine::Log::AddListener([&](engine::LogKind kind, const std::string& t) {
            if (kind != engine::LogKind::Log) problems.push_back(t);
        });
        GameEvents::Publish(GameEvents::TattooCompleted{});
        game.Frames(12 * 60);
        engine::Log::RemoveListener(listener);

        // One problem for the whole refusal, not one for each frame that the check is asked again.
        EXPECT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
        // Not a number, which the trace writes as null.
        const nlohmann::json& score = game.Last("TattooScore")->at("fields").at("score");
        // The test for null has to stand first, because reading a float from a JSON null throws.
        EXPECT_TRUE(score.is_null() || std::isnan(score.get<float>())) << score.dump();
        // The evaluating phase is over: the pictures show whole and the rating is up.
        EXPECT_FALSE(game.view().evaluatingText->gameObject().activeInHierarchy());
        EXPECT_EQ(game.view().refImg->fillAmount(), 1.0f);
        EXPECT_EQ(game.view().drawImg->fillAmount(), 1.0f);
        EXPECT_TRUE(game.view().text1Star->gameObject().activeInHierarchy());
        EXPECT_FALSE(game.view().star1.starParticle->activeInHierarchy());
        game.Click(game.view().continueBtn);
        game.Frames(3 * 60);
        EXPECT_EQ(game.view().rewardText->text, "0");
        game.Click(game.view().playBtn);
        // A refused check pays nothing but still counts as a finished level, so the player is not
        // held on this tattoo.
        EXPECT_EQ(game.store().GetInt("LvlDone", -1), 5);
    }
}

TEST(ResultsScreen, TheStarBonusAddsThreeStarsBankedOnPlay) {
    GameScene game([](engine::KeyValueStore& s) {
        s.SetInt("TotalStars", 7);
        s.SetInt("LvlDone", 4);
    });
    game.Select();
    game.OpenWithScore(65);
    // Continue is not pressed here: the reward handler alone must bring the screen to the point
    // where Play can be clicked.
    game.controller().OnRewardDoneStars("rv-unit", engine::AdReward{});
    game.Frames(3 * 60);
    EXPECT_TRUE(game.view().bonusHolder->activeInHierarchy());
    game.Click(game.view().playBtn);
    // The 7 saved stars, 2 earned by 65 percent and 3 from the offer make 12.
    EXPECT_EQ(game.store().GetInt("TotalStars", -1), 7 + 2 + 3);
}

TEST(CompletitionCheckerComponent, OverlappingChecksEachReportTheirOwnScore) {
    GameScene game;
    game.Select();
    auto reference = game.tattoo.tattoo.Load()->texture;
    // A pixel for pixel copy must score 100, while the blank texture of the same size has nothing
    // to score. Results this far apart would show at once if the two checks shared any progress.
    auto exact = std::make_shared<engine::Texture>(*reference);
    auto empty = std::make_shared<engine::Texture>(reference->width(), reference->height());
    auto& owner = game.view();  // any active component can run a check
    game.view().bg->SetActive(true);
    std::vector<float> scores;
    owner.StartRoutine(game.checker().CheckCompletition(
        reference, exact, [&](float s) { scores.push_back(s); }, true));
    game.Frames(10);
    // Started while the first check is still under way. The last argument is false here and true
    // above, and with it a blank drawing reports NaN.
    owner.StartRoutine(game.checker().CheckCompletition(
        reference, empty, [&](float s) { scores.push_back(s); }, false));
    game.Frames(40);
    // Exactly one report from each check, in the order in which they were started.
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_FLOAT_EQ(scores[0], 100.0f);
    EXPECT_TRUE(std::isnan(scores[1]));
}

// A null mood means that no mood at all is expected for the score.
struct MoodCase {
    float score;
    const char* mood;
};

TEST(ScreenCapture, TheMoodFollowsTheScoreWithStrictBoundaries) {
    // A threshold belongs to the mood below it: 75 is still Like and 75.01 is Love, 25 is Annoyed
    // and 25.01 is Like. Negative scores are Mad, but exactly 0 gives no mood, and neither does
    // NaN.
    const MoodCase cases[] = {{75.01f, "Love"}, {75, "Like"},   {25.01f, "Like"},
                              {25, "Annoyed"},  {10, "Mad"},    {-50, "Mad"},
                              {100, "Love"},    {0, nullptr},   {std::nanf(""), nullptr}};
    for (const MoodCase& c : cases) {
        SCOPED_TRACE(c.score);
        auto mood = ScreenCapture::MoodFor(c.score);
        // An empty optional must not be read, so these cases end here.
        if (!c.mood) {
            EXPECT_FALSE(mood.has_value());
            continue;
        }
        ASSERT_TRUE(mood.has_value());
        EXPECT_EQ(EmojiTypeName(*mood), c.mood);
    }
}

TEST(ScreenCapture, ReactionsResumeWhenTheComponentIsEnabledAgain) {
    GameScene game;
    auto* capture = game.engine.scenes().current()->FindFirst<ScreenCapture>();
    ASSERT_NE(capture, nullptr);
    // The reaction lives on the drawing screen, which a level opens.
    auto* drawing = game.engine.scenes().current()->FindFirst<DrawView>();
    ASSERT_NE(drawing, nullptr);
    drawing->bg->SetActive(true);
    ASSERT_TRUE(capture->gameObject().activeInHierarchy());
    // A check is under way when the reaction is switched off: it never reports.
    capture->waitingForScore = true;
    capture->gameObject().SetActive(false);
    size_t from = game.trace.size();
    // The component is called directly while its object is inactive, and it has to stay silent.
    capture->OnScore(80);
    EXPECT_EQ(game.Messages(from), std::vector<std::string>{});
    capture->gameObject().SetActive(true);
    // Enabling clears the flag. If it stayed set, the component would go on waiting for a report
    // that never comes.
    EXPECT_FALSE(capture->waitingForScore);
    capture->OnScore(80);
    // The index was not moved after the first call, so this one message is the result of both
    // calls together.
    EXPECT_EQ(game.Messages(from), std::vector<std::string>{"ShowEmoji"});
}

}  // namespace
