// The day end and its tip jar in the real scene: when it opens, the delay before its decline,
// what the tip jar reads and pays, and what a missing, failing or abandoned ad leaves.
#include <gtest/gtest.h>

#include <string>

#include "EconomyScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/base/SaveKeys.h"
#include "game/economy/DayCompletedView.h"
#include "game/economy/DayCompletedViewController.h"
#include "game/economy/GiftBoxView.h"
#include "game/economy/GiftBoxViewController.h"
#include "game/studio/MainOverlayController.h"
#include "game/studio/MainOverlayView.h"

namespace {

using economytest::EconomyScene;
using economytest::Options;

DayCompletedView& View(EconomyScene& game) { return *game.hub().dayCompleteController->view; }

// A finished day waiting for its screen, and the screen opened by the next BackFromDrwaing.
void OpenDayEnd(EconomyScene& game) {
    game.store().SetInt("NewDay", 1);
    GameEvents::Publish(GameEvents::BackFromDrwaing{0.95f});
    game.Frames(1);
}

Options DayDue(std::vector<std::pair<std::string, std::string>> remote = {}) {
    Options options;
    options.seed = [](engine::KeyValueStore& s) {
        s.SetInt("LvlDone", 4);
        s.SetInt("CurrentDay", 3);
    };
    options.remote = std::move(remote);
    return options;
}

}  // namespace

TEST(DayEnd, OpensOnlyWhenADayIsOverAndMovesTheStudioToTheNextDay) {
    EconomyScene game(DayDue());
    GameEvents::Publish(GameEvents::BackFromDrwaing{0.95f});
    game.Frames(1);
    EXPECT_FALSE(View(game).Showing());
    EXPECT_EQ(game.store().GetInt("CurrentDay", -1), 3);

    OpenDayEnd(game);
    EXPECT_TRUE(View(game).Showing());
    EXPECT_TRUE(View(game).bg2->activeSelf());
    EXPECT_EQ(game.store().GetInt("CurrentDay", -1), 4);
    EXPECT_EQ(View(game).dayText->text, "DAY 3 DONE");
    // The home screen under it is faded out and takes no taps.
    ASSERT_EQ(View(game).groups.size(), 1u);
    EXPECT_FALSE(View(game).groups[0]->interactable);
    EXPECT_EQ(View(game).groups[0]->alpha, 0);
}

TEST(DayEnd, TheDeclineShowsOnlyAfterOneSecondAndClosesTheScreen) {
    EconomyScene game(DayDue());
    OpenDayEnd(game);
    EXPECT_FALSE(View(game).cancelBtn->gameObject().activeSelf());
    game.Frames(57);
    EXPECT_FALSE(View(game).cancelBtn->gameObject().activeSelf()) << "shown before one second";
    game.Frames(4);
    ASSERT_TRUE(View(game).cancelBtn->gameObject().activeSelf());

    game.Click(View(game).cancelBtn);
    EXPECT_FALSE(View(game).Showing());
    EXPECT_EQ(game.store().GetInt("NewDay", -1), 0);
    EXPECT_TRUE(View(game).groups[0]->interactable);
    EXPECT_EQ(View(game).groups[0]->alpha, 1);
    EXPECT_TRUE(game.Analytics("rv_start").empty());
}

struct TipJarCase {
    const char* remote;
    const char* label;
    int64_t pay;
};

TEST(DayEnd, TheTipJarReadsAndPaysTheRemoteMultipleOfTheJobPay) {
    for (TipJarCase c : {TipJarCase{"", "500", 500}, TipJarCase{"7.5", "750", 750},
                         TipJarCase{"2.25", "225", 225}, TipJarCase{"2.5", "250", 250}}) {
        SCOPED_TRACE(c.remote);
        std::vector<std::pair<std::string, std::string>> remote;
        if (*c.remote) remote.emplace_back("rv_tip_jar", c.remote);
        EconomyScene game(DayDue(remote));
        OpenDayEnd(game);
        EXPECT_EQ(View(game).collectText->text, c.label);
        const int64_t cash = game.Cash();

        game.Click(View(game).collectBtn);
        ASSERT_TRUE(game.ads().Showing());
        EXPECT_EQ(game.engine.time().timeScale, 0);
        auto starts = game.Analytics("rv_start");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0]["Placement"]["value"], "TipJar");
        EXPECT_EQ(starts[0]["Day"]["value"], 3);
        EXPECT_EQ(starts[0]["Day"]["type"], "int");
        EXPECT_EQ(starts[0]["experiment_group"]["value"], "");

        ASSERT_TRUE(game.ads().FinishShowingAd());
        game.ads().CloseShowingAd();
        game.Frames(2);
        EXPECT_EQ(game.Cash(), cash + c.pay);
        EXPECT_FALSE(View(game).Showing());
        EXPECT_EQ(game.engine.time().timeScale, 1);
        auto completes = game.Analytics("rv_complete");
        ASSERT_EQ(completes.size(), 1u);
        EXPECT_EQ(completes[0]["Placement"]["value"], "TipJar");
        EXPECT_EQ(game.store().GetInt("NewDay", -1), 0);
        // The home screen's cash counts up to the new total.
        game.Seconds(2);
        EXPECT_EQ(game.hub().mainOverlayController->mainOverlayView->currencyText->text,
                  std::to_string(game.Cash()));
    }
}

TEST(DayEnd, CollectWithoutAnAdClearsTheDayButKeepsTheScreenUp) {
    Options options = DayDue();
    options.adsReady = false;
    EconomyScene game(options);
    OpenDayEnd(game);
    const int64_t cash = game.Cash();
    game.Click(View(game).collectBtn);
    EXPECT_EQ(game.store().GetInt("NewDay", -1), 0);
    EXPECT_TRUE(View(game).Showing());
    EXPECT_FALSE(game.ads().Showing());
    EXPECT_TRUE(game.Analytics("rv_start").empty());
    EXPECT_EQ(game.Cash(), cash);
}

// An ad that fails to show, or is closed before its reward, pays nothing, gives time and sound
// back and leaves no handler behind to answer the next screen's ad.
TEST(DayEnd, AFailedOrAbandonedTipJarAdLeavesTheScreenUpAndNoHandlerBehind) {
    for (bool abandon : {false, true}) {
        SCOPED_TRACE(abandon ? "closed early" : "failed to display");
        EconomyScene game(DayDue());
        OpenDayEnd(game);
        const size_t handlers = EconomyScene::RewardHandlers();
        const int64_t cash = game.Cash();
        if (!abandon) game.ads().FailNextDisplay(engine::AdFormat::Rewarded);
        game.Click(View(game).collectBtn);
        if (abandon) {
            ASSERT_TRUE(game.ads().CloseRewardedEarly());
        }
        game.Frames(2);
        EXPECT_TRUE(View(game).Showing());
        EXPECT_EQ(game.engine.time().timeScale, 1);
        EXPECT_EQ(EconomyScene::RewardHandlers(), handlers);
        EXPECT_EQ(game.Cash(), cash);
        // A reward for someone else's ad later pays no tip jar.
        SDKInitializer::OnRewardDone.Invoke("fedcba9876543210", engine::AdReward{});
        game.Frames(1);
        EXPECT_EQ(game.Cash(), cash);
        EXPECT_TRUE(View(game).Showing());
    }
}

struct CadenceCase {
    int gamesBefore;
    bool dayEnd;
    bool giftBox;
};

// With four tattoos a day and a gift box every second one, the fourth level ends the day and
// brings no gift box, though it is a multiple of both.
TEST(DayEnd, ALevelThatEndsADayBringsTheDayEndNotTheGiftBox) {
    for (CadenceCase c :
         {CadenceCase{1, false, true}, CadenceCase{3, true, false}, CadenceCase{2, false, false}}) {
        SCOPED_TRACE(c.gamesBefore + 1);
        Options options;
        options.seed = [c](engine::KeyValueStore& s) {
            s.SetInt("LvlDone", 5);
            s.SetInt("GamesPlayed", c.gamesBefore);
        };
        EconomyScene game(options);
        game.PlayLevel(95);
        game.Frames(2);
        EXPECT_EQ(View(game).Showing(), c.dayEnd);
        EXPECT_EQ(game.hub().giftBoxViewController->view->Showing(), c.giftBox);
        EXPECT_EQ(game.store().GetInt("GiftBox", 0), 0);
        EXPECT_EQ(game.store().GetInt("VIP", 0), c.dayEnd ? 1 : 0);
    }
}
