// The store upgrades in the real scene: price, purchases, the reveal, the badge, the free
// upgrade's video and cooldown, the onboarding, and what is saved.
#include <gtest/gtest.h>

#include <string>

#include "EconomyScene.h"
#include "engine/sdk/RatingPrompt.h"
#include "engine/ui/Label.h"
#include "game/economy/StoreUpgradeController.h"
#include "game/economy/StoreUpgradeView.h"
#include "game/economy/UnlockDate.h"

namespace {

using economytest::EconomyScene;
using economytest::Options;
using economytest::Seeded;

// Seeds the save with an amount of cash, as text because StandardCurrency is stored as a string,
// and a count of owned upgrades. The lambda captures copies, so it does not rely on the parameters
// after the function has returned.
Options WithCash(const std::string& cash, int owned = 0) {
    return Seeded([cash, owned](engine::KeyValueStore& s) {
        s.SetString("StandardCurrency", cash);
        s.SetInt("StoreUpgrade", owned);
    });
}

StoreUpgradeController& Shop(EconomyScene& game) { return *game.hub().storeUpgrade; }
StoreUpgradeView& UpgradeWindow(EconomyScene& game) { return *Shop(game).upgradeView; }

int Shown(EconomyScene& game) {
    int n = 0;
    for (engine::GameObject* object : UpgradeWindow(game).upgrades)
        n += object->activeSelf() ? 1 : 0;
    return n;
}

// Takes the time from the shop itself, so the comparisons with its unlock times use the shop's own
// clock.
int64_t Now(EconomyScene& game) { return Shop(game).Now(); }

}  // namespace

TEST(StoreUpgrade, TheStudioHasTwelveFurnishingsAndAPriceForEach) {
    EconomyScene game;
    StoreUpgradeController& shop = Shop(game);
    EXPECT_GE(shop.UpgradesTotal(), 12);
    EXPECT_EQ(shop.upgradeCostCurve.keys.size(), static_cast<size_t>(shop.UpgradesTotal()));
    // Within the first level's pay (the starting cash and the first level's bonus alone).
    EXPECT_LE(shop.upgradeCost(), 400);
}

TEST(StoreUpgrade, APriceIsTheCurveAtTheCountOrAtItsLastKeyIndexOnceTheCountPassesTheKeys) {
    EconomyScene game;
    StoreUpgradeController& shop = Shop(game);
    // Keys at 0, 2 and 4, so reading at x = 3 and x = 2 give different prices.
    shop.upgradeCostCurve.keys = {{0, 100}, {2, 300}, {4, 500.9f}};
    struct Case {
        int owned;
        int price;
    };
    // There are three keys, so counts up to 3 read the curve at the count itself: 1 gives 200,
    // halfway between 100 and 300, and 3 gives 400. From 4 on the reading is at x = 2, the last
    // key's index, which gives 300 rather than that key's own price.
    const Case cases[] = {{0, 100}, {1, 200}, {2, 300}, {3, 400}, {4, 300}, {9, 300}};
    for (const Case& c : cases) {
        shop.upgradeCount = c.owned;
        EXPECT_EQ(shop.upgradeCost(), c.price) << c.owned << " owned";
    }
    // A price beyond the int range must come out as the largest int, because converting such a
    // float to int directly is undefined in C++.
    shop.upgradeCostCurve.keys = {{0, 1e12f}};
    shop.upgradeCount = 0;
    EXPECT_EQ(shop.upgradeCost(), std::numeric_limits<int>::max());
}

TEST(StoreUpgrade, AFreshInstallLocksTheFreeUpgradeForItsMinutesAndShowsTheFirstPrice) {
    EconomyScene game;
    StoreUpgradeController& shop = Shop(game);
    StoreUpgradeView& view = UpgradeWindow(game);
    EXPECT_EQ(shop.upgradeCount, 0);
    EXPECT_EQ(view.currentCost->text, "$" + std::to_string(shop.upgradeCost()));
    const std::string saved = game.store().GetString("nxtStrUpgrd", "");
    ASSERT_TRUE(UnlockDate::Parse(saved)) << saved;
    // A difference of up to 5 seconds is allowed, since the clock may move on between saving the
    // date and this line.
    EXPECT_NEAR(static_cast<double>(*UnlockDate::Parse(saved) - Now(game)), shop.minutes * 60.0, 5);
    EXPECT_FALSE(view.adUpgrade->interactable);
    EXPECT_TRUE(view.adAvailableTimer->gameObject().activeSelf());
    // The countdown follows the wall clock, frame by frame, to the unlock and past it.
    int64_t clock = shop.nextUnlockTime - shop.minutes * 60;
    // The shop now reads the local variable by reference, so assigning clock moves its time at
    // once and no real waiting is needed.
    shop.utcNow = [&clock] { return clock; };
    struct Step {
        int64_t before;  // seconds before the unlock time
        const char* label;
        bool usable;
    };
    // The 14 : 59 one second into the wait fits 15 minutes: 15 * 60 - 1 is 899 seconds. At 0
    // seconds left the button is still locked; it opens once the clock is past the unlock time,
    // and is still open an hour later.
    const Step steps[] = {{shop.minutes * 60 - 1, "14 : 59", false},
                          {3, "0 : 3", false},
                          {0, "0 : 0", false},
                          {-1, "", true},
                          {-3600, "", true}};
    for (const Step& step : steps) {
        clock = shop.nextUnlockTime - step.before;
        game.Frames(2);
        EXPECT_EQ(view.adUpgrade->interactable, step.usable) << step.before;
        EXPECT_EQ(view.adAvailableTimer->gameObject().activeSelf(), !step.usable) << step.before;
        if (!step.usable) {
            EXPECT_EQ(view.adAvailableTimer->text, step.label);
        }
    }
    // 100 cash buys nothing yet.
    EXPECT_FALSE(view.notificationIcon->activeSelf());
    EXPECT_FALSE(view.upgradeBtn->interactable);
    EXPECT_TRUE(view.buyDisable->activeSelf());
}

TEST(StoreUpgrade, TheCountdownShowsMinutesAndSecondsWithoutHoursOrLeadingZeros) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // Hours are dropped and the sign is ignored. 3607 seconds is one hour and 7 seconds and shows
    // 0 : 7; 3725 is one hour, 2 minutes and 5 seconds and shows 2 : 5; -65 shows 1 : 5 without a
    // minus.
    const Case cases[] = {{3599, "59 : 59"}, {3607, "0 : 7"}, {243, "4 : 3"},
                          {3725, "2 : 5"},   {-65, "1 : 5"},  {0, "0 : 0"}};
    for (const Case& c : cases)
        EXPECT_EQ(StoreUpgradeController::CountdownText(c.seconds), c.text) << c.seconds;
}

TEST(StoreUpgrade, UnlockDatesAreWrittenInTheGeneralFormAndReadBackStrictly) {
    // 2026-12-24 17:21:08 UTC, noon and midnight.
    EXPECT_EQ(UnlockDate::Format(1798132868), "12/24/2026 5:21:08 PM");
    EXPECT_EQ(UnlockDate::Format(1767268800), "1/1/2026 12:00:00 PM");
    EXPECT_EQ(UnlockDate::Format(1767225600), "1/1/2026 12:00:00 AM");
    // Formatting and parsing must be exact inverses to the second. The last value is larger than a
    // signed 32-bit integer can hold, so the times need int64_t.
    for (int64_t t : {int64_t{0}, int64_t{951782400}, int64_t{1798132868}, int64_t{4102444799}})
        EXPECT_EQ(UnlockDate::Parse(UnlockDate::Format(t)), t) << t;
    EXPECT_EQ(UnlockDate::Parse("12/24/2026 17:21:08"), 1798132868);
    // Nothing is corrected or guessed: a month 13, February 30, February 29 outside a leap year,
    // hour 0 with AM, minute 60, hour 24, text after PM, absent seconds and another date order all
    // give an empty result.
    for (const char* bad :
         {"", "garbage", "13/1/2026 1:00:00 PM", "2/30/2026 1:00:00 PM", "2/29/2026 1:00:00 AM",
          "1/1/2026 0:00:00 AM", "1/1/2026 1:60:00 PM", "1/1/2026 24:00:00", "1/1/2026 1:00:00 PMX",
          "1/1/2026 1:00 PM", "2026-01-01T00:00:00Z"})
        EXPECT_FALSE(UnlockDate::Parse(bad)) << bad;
}

TEST(StoreUpgrade,
     CashEqualToThePriceLightsTheBadgeAndABuyRevealsTheNextObjectAQuarterSecondLater) {
    EconomyScene game(WithCash("300"));
    StoreUpgradeController& shop = Shop(game);
    StoreUpgradeView& view = UpgradeWindow(game);
    ASSERT_EQ(shop.upgradeCost(), 300);
    EXPECT_TRUE(view.notificationIcon->activeSelf());
    EXPECT_TRUE(view.upgradeBtn->interactable);
    EXPECT_TRUE(view.buyEnable->activeSelf());

    view.Show();
    // Paying and saving happen within the click, while the object appears on a delay. Cash, count
    // and onboarding flag are all in the store before the reveal, so the purchase does not depend
    // on it.
    game.Click(view.upgradeBtn);
    EXPECT_EQ(game.Cash(), 0);
    // Paid and owned in the same moment; shown a quarter second later.
    EXPECT_EQ(game.store().GetString("StandardCurrency", ""), "0");
    EXPECT_EQ(game.store().GetInt("StoreUpgrade", -1), 1);
    EXPECT_EQ(game.store().GetInt("UpgradeOBDone", -1), 1);
    EXPECT_EQ(Shown(game), 0);
    auto upgrades = game.Analytics("Store Upgrade");
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0]["Level"]["value"], 1);
    game.Seconds(0.3);
    EXPECT_EQ(Shown(game), 1);
    EXPECT_TRUE(view.upgrades[0]->activeSelf());
    EXPECT_EQ(shop.upgradeCount, 1);
    EXPECT_EQ(view.currentCost->text, "$450");
    EXPECT_FALSE(view.upgradeBtn->interactable);
    EXPECT_FALSE(view.notificationIcon->activeSelf());
    // The celebration plays, and goes once it has played out.
    engine::GameObject& owner = shop.gameObject();
    auto effects = [&] {
        int n = 0;
        for (auto* child : owner.children()) n += child->name == "UpgradeVFX" ? 1 : 0;
        return n;
    };
    EXPECT_EQ(effects(), 1);
    game.Seconds(3);
    EXPECT_EQ(effects(), 0);
}

TEST(StoreUpgrade, TooLittleCashBuysNothing) {
    EconomyScene game(WithCash("299"));
    StoreUpgradeController& shop = Shop(game);
    // The handler is called directly, past the button that would be disabled at this price, so it
    // has to compare cash and price itself: 299 against 300 is refused.
    shop.OnUpgradeClicked();
    game.Seconds(0.5);
    EXPECT_EQ(game.Cash(), 299);
    EXPECT_EQ(shop.upgradeCount, 0);
    EXPECT_EQ(game.store().GetInt("StoreUpgrade", -1), 0);
    EXPECT_TRUE(game.Analytics("Store Upgrade").empty());
}

TEST(StoreUpgrade, ARestartShowsTheOwnedObjectsAtOnceAndPricesTheNext) {
    EconomyScene game(WithCash("0", 5));
    EXPECT_EQ(Shown(game), 5);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(UpgradeWindow(game).upgrades[i]->activeSelf()) << i;
    // The price is the curve at the owned count with any fraction cut off, so 5 owned objects
    // price the sixth.
    EXPECT_EQ(Shop(game).upgradeCost(), static_cast<int>(Shop(game).upgradeCostCurve.Evaluate(5)));
    EXPECT_EQ(UpgradeWindow(game).currentCost->text, "$1600");
}

TEST(StoreUpgrade, TheLastUpgradeMaxesTheWindowAndNothingMoreCanBeBought) {
    EconomyScene game(WithCash("1000000", 11));
    StoreUpgradeController& shop = Shop(game);
    StoreUpgradeView& view = UpgradeWindow(game);
    view.Show();
    // Two quick taps before the reveal: only the one upgrade left is paid for.
    shop.OnUpgradeClicked();
    // The first tap takes the count from 11 to the limit of 12 before its object is revealed. The
    // second has to allow for that purchase although it is not visible yet, or another 6500 would
    // be charged; 993500 must remain.
    shop.OnUpgradeClicked();
    EXPECT_EQ(game.Cash(), 1000000 - 6500);
    game.Seconds(0.3);
    EXPECT_EQ(shop.upgradeCount, 12);
    EXPECT_EQ(Shown(game), 12);
    EXPECT_FALSE(view.upgradeBtn->interactable);
    EXPECT_FALSE(view.upgradeAvailable->activeSelf());
    EXPECT_TRUE(view.upgradeMaxed->activeSelf());
    EXPECT_FALSE(view.notificationIcon->activeSelf());
    // More cash, a tap on either button: nothing.
    GameEvents::Publish(GameEvents::AddToWallet{5000000, 0});
    EXPECT_FALSE(view.notificationIcon->activeSelf());
    // The hub's own answer has to agree with the window: at the limit, even this much cash makes
    // no upgrade available.
    EXPECT_FALSE(game.hub().UpgradeAvailable(game.Cash()));
    const int64_t cash = game.Cash();
    shop.OnUpgradeClicked();
    shop.OnAdUpgradeClicked();
    game.Seconds(0.5);
    EXPECT_EQ(game.Cash(), cash);
    EXPECT_EQ(shop.upgradeCount, 12);
    EXPECT_EQ(game.store().GetInt("StoreUpgrade", -1), 12);
    EXPECT_EQ(game.Analytics("Store Upgrade").size(), 1u);
    EXPECT_TRUE(game.Analytics("rv_click").empty());
}

TEST(StoreUpgrade, TheAttributionMilestonesGoOutWithTheSixthAndTheEleventhUpgrade) {
    struct Case {
        int owned;
        const char* milestone;  // nullptr: none
    };
    // The milestone depends on the count before the purchase: starting from 5 owned, the sixth buy
    // sends the first event, and starting from 10 the eleventh sends the second. Counts 4, 6 and 9
    // send neither.
    const Case cases[] = {{4, nullptr},
                          {5, SDKInitializer::upgrade_achieved_5.c_str()},
                          {6, nullptr},
                          {9, nullptr},
                          {10, SDKInitializer::upgrade_achieved_10.c_str()}};
    for (const Case& c : cases) {
        EconomyScene game(WithCash("100000", c.owned));
        const std::string five = SDKInitializer::upgrade_achieved_5;
        const std::string ten = SDKInitializer::upgrade_achieved_10;
        ASSERT_FALSE(five.empty());
        Shop(game).OnUpgradeClicked();
        game.Seconds(0.3);
        const bool sentFive = !game.Analytics(five).empty();
        const bool sentTen = !game.Analytics(ten).empty();
        // The pointer is tested before the comparison because a std::string must not be compared
        // with a null pointer. Checking both events in each case also proves that the wrong one
        // stays out.
        EXPECT_EQ(sentFive, c.milestone && five == c.milestone) << c.owned;
        EXPECT_EQ(sentTen, c.milestone && ten == c.milestone) << c.owned;
    }
}

TEST(StoreUpgrade, AFreeUpgradeByVideoGrantsTheUpgradeAndLocksTheButtonForItsMinutes) {
    EconomyScene game(Seeded([](engine::KeyValueStore& s) {
        s.SetString("nxtStrUpgrd", "1/1/2000 12:00:00 AM");
        s.SetInt("StoreUpgrade", 2);
    }));
    StoreUpgradeController& shop = Shop(game);
    StoreUpgradeView& view = UpgradeWindow(game);
    game.Frames(2);
    EXPECT_TRUE(view.adUpgrade->interactable);
    EXPECT_FALSE(view.adAvailableTimer->gameObject().activeSelf());
    view.Show();
    const int64_t cash = game.Cash();
    // Counted before the video so that the check at the end can tell whether the handler added for
    // this reward was removed again; one left behind could react to a later, unrelated video.
    const size_t handlers = game.RewardHandlers();
    game.Click(view.adUpgrade);
    ASSERT_EQ(game.Analytics("rv_click").size(), 1u);
    EXPECT_EQ(game.Analytics("rv_click")[0]["Placement Name"]["value"], "Upgrade Shop");
    ASSERT_EQ(game.Analytics("rv_start").size(), 1u);
    EXPECT_EQ(game.Analytics("rv_start")[0]["Placement Name"]["value"], "Upgrade Shop");
    EXPECT_EQ(game.engine.time().timeScale, 0);
    ASSERT_TRUE(game.ads().FinishShowingAd());
    game.ads().CloseShowingAd();
    game.Frames(1);
    EXPECT_EQ(game.engine.time().timeScale, 1);
    EXPECT_EQ(game.Analytics("rv_complete").size(), 1u);
    EXPECT_EQ(game.Analytics("rv_complete")[0]["Placement Name"]["value"], "Upgrade Shop");
    const auto messages = game.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "RewardedVideoWatched"), messages.end());
    EXPECT_EQ(game.Cash(), cash);
    EXPECT_EQ(game.store().GetInt("StoreUpgrade", -1), 3);
    auto next = UnlockDate::Parse(game.store().GetString("nxtStrUpgrd", ""));
    ASSERT_TRUE(next);
    EXPECT_NEAR(static_cast<double>(*next - Now(game)), shop.minutes * 60.0, 5);
    game.Seconds(0.3);
    EXPECT_EQ(shop.upgradeCount, 3);
    EXPECT_FALSE(view.adUpgrade->interactable);
    EXPECT_EQ(game.RewardHandlers(), handlers);
    // The free upgrade does not end the onboarding.
    EXPECT_EQ(game.store().GetInt("UpgradeOBDone", 0), 0);
}

TEST(StoreUpgrade, AFreeUpgradeWhoseVideoFailsIsStillGrantedWithoutANewCooldown) {
    EconomyScene game(Seeded(
        [](engine::KeyValueStore& s) { s.SetString("nxtStrUpgrd", "1/1/2000 12:00:00 AM"); }));
    game.Frames(2);
    const size_t handlers = game.RewardHandlers();
    // The ad is ready but fails when it should appear. The upgrade is granted all the same, while
    // the stored unlock time stays as it was and no rv_complete is sent; game time must be running
    // again.
    game.ads().FailNextDisplay(engine::AdFormat::Rewarded);
    Shop(game).OnAdUpgradeClicked();
    game.Frames(2);
    EXPECT_EQ(game.engine.time().timeScale, 1);
    EXPECT_TRUE(game.Analytics("rv_complete").empty());
    EXPECT_EQ(game.store().GetString("nxtStrUpgrd", ""), "1/1/2000 12:00:00 AM");
    EXPECT_EQ(game.store().GetInt("StoreUpgrade", -1), 1);
    game.Seconds(0.3);
    EXPECT_EQ(Shop(game).upgradeCount, 1);
    EXPECT_EQ(game.RewardHandlers(), handlers);
}

TEST(StoreUpgrade, WithoutARewardedAdReadyOnlyTheClickIsCounted) {
    Options options = Seeded(
        [](engine::KeyValueStore& s) { s.SetString("nxtStrUpgrd", "1/1/2000 12:00:00 AM"); });
    // Set before the scene is built. Having no ad ready differs from an ad that fails to display:
    // here nothing is granted and no rv_start is sent, yet the click is still counted.
    options.adsReady = false;
    EconomyScene game(options);
    Shop(game).OnAdUpgradeClicked();
    game.Seconds(0.5);
    EXPECT_EQ(game.Analytics("rv_click").size(), 1u);
    EXPECT_TRUE(game.Analytics("rv_start").empty());
    EXPECT_EQ(Shop(game).upgradeCount, 0);
    EXPECT_EQ(game.engine.time().timeScale, 1);
}

TEST(StoreUpgrade, AnUnreadableCooldownIsLoggedOnceAndLocksTheFreeUpgradeAsAFirstLaunch) {
    EconomyScene game(
        Seeded([](engine::KeyValueStore& s) { s.SetString("nxtStrUpgrd", "tomorrow-ish"); }));
    // Start-up reports the bad text once and then puts a valid time in its place, a full wait
    // ahead, so the following frames find something readable.
    EXPECT_EQ(game.Errors("nxtStrUpgrd"), 1);
    game.Frames(3);
    EXPECT_FALSE(UpgradeWindow(game).adUpgrade->interactable);
    auto next = UnlockDate::Parse(game.store().GetString("nxtStrUpgrd", ""));
    ASSERT_TRUE(next);
    EXPECT_NEAR(static_cast<double>(*next - Now(game)), Shop(game).minutes * 60.0, 5);
}

TEST(StoreUpgrade, TheOnboardingShowsAfterTheFirstLevelAndTheFirstCashPurchaseEndsItForGood) {
    EconomyScene game;
    StoreUpgradeView& view = UpgradeWindow(game);
    game.PlayLevel(95);
    EXPECT_TRUE(view.handIcon->activeSelf());
    EXPECT_TRUE(view.blockerPanel->activeSelf());
    EXPECT_TRUE(view.topBlockerPanel->activeSelf());
    // The results screen's marker said an upgrade could be afforded.
    EXPECT_TRUE(game.hub().UpgradeAvailable(game.Cash()));
    game.Seconds(2);
    view.Show();
    game.Click(view.upgradeBtn);
    EXPECT_FALSE(view.handIcon->activeSelf());
    EXPECT_FALSE(view.blockerPanel->activeSelf());
    EXPECT_FALSE(view.topBlockerPanel->activeSelf());
    EXPECT_EQ(game.store().GetInt("UpgradeOBDone", -1), 1);
    // Asks for the onboarding again after the purchase. With UpgradeOBDone at 1 the hand has to
    // stay hidden.
    Shop(game).CheckForUpgradeOB();
    EXPECT_FALSE(view.handIcon->activeSelf());
}

TEST(StoreUpgrade, ThePurchaseShowsTheCashLeftOnTheHomeScreenAtOnce) {
    EconomyScene game(WithCash("1234"));
    Shop(game).OnUpgradeClicked();
    engine::ui::Label* label = GameManager::CurrencyLabel(game.hub().HomeOverlayView());
    ASSERT_NE(label, nullptr);
    // 1234 less the first price of 300 is 934. No frame runs between the purchase and this line,
    // so the label must be updated within the purchase itself.
    EXPECT_EQ(label->text, "934");
}
