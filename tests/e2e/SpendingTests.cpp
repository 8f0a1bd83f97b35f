// Spending cash, through the program from scripts: the bot earns and furnishes the studio, a
// free upgrade comes by video, the cooldown runs out across a restart, a skin is bought, another
// unlocked by its videos, both equipped in turn, and the drawing screen's gun wears the last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using e2e::json;
using e2e::ProgramRun;

// The studio's price list, as the scene authors it: upgrade n + 1 with n owned.
const long long prices[] = {300, 450, 650, 900, 1200, 1600, 2100, 2700, 3400, 4200, 5200, 6500};

const std::string shop = "Canvas/StoreUpgrade/Bg/Window/";
const std::string skins = "Canvas/GunSkins/Bg/Window/";

// One slow drag of the carousel, a skin to the left (+1) or right (-1), and the settle after.
std::string Step(int direction) {
    return direction > 0 ? "drag 850 1478 250 1478 2\nwait 1.5\n"
                         : "drag 250 1478 850 1478 2\nwait 1.5\n";
}

std::string Steps(int n) {
    std::string s;
    for (int i = 0; i < (n < 0 ? -n : n); ++i) s += Step(n > 0 ? 1 : -1);
    return s;
}

// The shop's and the skin window's rewarded-video events in order, as "rv_click Upgrade Shop".
std::vector<std::string> RewardedEvents(const ProgramRun& run) {
    std::vector<std::string> out;
    for (const json& e : run.events) {
        if (e.value("type", "") != "analytics" ||
            e["name"].get<std::string>().rfind("rv_", 0) != 0 ||
            !e["params"].contains("Placement Name"))
            continue;
        const std::string placement = e["params"]["Placement Name"]["value"];
        if (placement == "Upgrade Shop" || placement == "Tattoo Gun Skin Unlock")
            out.push_back(e["name"].get<std::string>() + " " + placement);
    }
    return out;
}

}  // namespace

TEST(Spending, ThePlayerFurnishesTheStudioAndBuysUnlocksAndEquipsGunSkins) {
    // The first start: the free upgrade's cooldown is already over (the stored time is in the
    // past); the bot plays seven levels, declining the pop-ups, and buys upgrades as it goes.
    ProgramRun run("spending",
                   "seed 3\n"
                   "ads unready interstitial\n"
                   "kv set ConsentDialogDisplayed int 1\n"
                   "kv set nxtStrUpgrd string \"1/1/2000 12:00:00 AM\"\n"
                   "frames 1\n"
                   "autoplay 7 1 decline=tipjar,giftbox,offer,vip\n"
                   "until active Canvas/HomeOverlay/Bg/BottomBtn/UpgradeEntry 30\n"
                   "wait 3\n"
                   "click Canvas/HomeOverlay/Bg/BottomBtn/UpgradeEntry\n"
                   "wait 0.5\n"
                   "expect interactable " +
                       shop +
                       "Available/AdUpgrade yes\n"
                       "click " +
                       shop +
                       "Available/AdUpgrade\n"
                       "until ad shows rewarded 10\n"
                       "ads finish\n"
                       "wait 1\n"
                       "expect interactable " +
                       shop +
                       "Available/AdUpgrade no\n"
                       "expect active " +
                       shop +
                       "Available/Timer yes\n"
                       "click " +
                       shop +
                       "CloseBtn\n"
                       "wait 1\n");
    ASSERT_EQ(run.status, 0) << run.Output();

    // Every level started with no upgrade left that the cash could buy: the bot bought
    // whenever the badge was lit, and each purchase cost the curve's price.
    long long cash = 100;
    int owned = 0;
    int levels = 0;
    // A due VIP customer walks in by themselves, with the home screen's buttons hidden.
    bool vipDue = false;
    for (const json& e : run.events) {
        if (e.value("type", "") == "kv" && e["key"] == "VIP") vipDue = e["value"] == "1";
        if (e.value("type", "") == "message" && e["name"] == "UpdatedWallet")
            cash = e["fields"]["standard"].get<long long>();
        if (e.value("type", "") == "analytics" && e["name"] == "Store Upgrade") {
            EXPECT_EQ(e["params"]["Level"]["value"].get<int>(), owned + 1);
            ++owned;
        }
        if (e.value("type", "") == "message" && e["name"] == "SubstractFromWallet") {
            EXPECT_EQ(e["fields"]["standard"].get<long long>(), prices[owned]) << owned;
        }
        if (e.value("type", "") == "message" && e["name"] == "CharacterReset" && levels++ > 0 &&
            !vipDue) {
            EXPECT_LT(cash, prices[owned]) << "an affordable upgrade was left at level " << levels;
        }
    }
    const size_t bought = run.Messages("SubstractFromWallet").size();
    EXPECT_GE(bought, 3u) << "seven levels pay for a few upgrades";
    EXPECT_EQ(static_cast<size_t>(owned), bought + 1) << "and one free upgrade";
    EXPECT_EQ(RewardedEvents(run),
              (std::vector<std::string>{"rv_click Upgrade Shop", "rv_start Upgrade Shop",
                                        "rv_complete Upgrade Shop"}));
    {
        auto store = engine::KeyValueStore::Open(run.Data());
        EXPECT_EQ(store->GetInt("StoreUpgrade"), owned);
        EXPECT_EQ(store->GetInt("UpgradeOBDone"), 1);
        EXPECT_EQ(store->GetString("StandardCurrency"), std::to_string(cash));
        EXPECT_NE(store->GetString("nxtStrUpgrd"), "1/1/2000 12:00:00 AM");
    }

    // A later start, the cooldown waited out, with the player's savings from the days between:
    // another free upgrade, then the gun skins.
    run.Run(
        "seed 4\n"
        "ads unready interstitial\n"
        "kv set nxtStrUpgrd string \"1/1/2000 12:00:00 AM\"\n"
        "kv set StandardCurrency string 5000\n"
        "frames 1\n"
        // A later start brings the special offer, which the player declines.
        "until active Canvas/SpecialOffer/Window 10\n"
        "wait 1.5\n"
        "click Canvas/SpecialOffer/Window/CancelBtn\n"
        "until active Canvas/HomeOverlay/Bg/BottomBtn/UpgradeEntry 30\n"
        "wait 3\n"
        "click Canvas/HomeOverlay/Bg/BottomBtn/UpgradeEntry\n"
        "wait 0.5\n"
        "click " +
        shop +
        "Available/AdUpgrade\n"
        "until ad shows rewarded 10\n"
        "ads finish\n"
        "wait 1\n"
        "click " +
        shop +
        "CloseBtn\n"
        "wait 1\n"
        "click Canvas/HomeOverlay/Bg/BottomBtn/GunSkins\n"
        "wait 0.5\n"
        "expect text " +
        skins +
        "Name \"THE NOOB\"\n"
        "expect active " +
        skins + "Equipped yes\n" + Steps(1) + "expect text " + skins +
        "Name \"COPPER COIL\"\n"
        "expect text " +
        skins +
        "PurchaseBtn/Text \"$ 1,500\"\n"
        "click " +
        skins +
        "PurchaseBtn\n"
        "expect active " +
        skins +
        "Equipped yes\n"
        "expect text Canvas/HomeOverlay/Bg/TopBar/Cash/Amount \"3,500\"\n" +
        Steps(5) + "expect text " + skins +
        "Name \"CHERRY BOMB\"\n"
        "expect text " +
        skins +
        "WatchAdBtn/Text \"2 LEFT\"\n"
        "click " +
        skins +
        "WatchAdBtn\n"
        "until ad shows rewarded 10\n"
        "ads finish\n"
        "wait 3\n"
        "expect text " +
        skins +
        "WatchAdBtn/Text \"UNLOCK\"\n"
        "click " +
        skins +
        "WatchAdBtn\n"
        "until ad shows rewarded 10\n"
        "ads finish\n"
        "wait 1\n"
        "expect active " +
        skins + "Equipped yes\n" + Steps(-5) + "expect text " + skins +
        "Name \"COPPER COIL\"\n"
        "click " +
        skins +
        "SelectBtn\n"
        "expect active " +
        skins + "Equipped yes\n" + Steps(5) + "click " + skins +
        "SelectBtn\n"
        "expect active " +
        skins +
        "Equipped yes\n"
        "click " +
        skins +
        "CloseBtn\n"
        "wait 1\n"
        "click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo\n"
        "until active Canvas/DrawingScreen 20\n"
        "wait 1.5\n"
        "down 560 1500\n"
        "frames 50\n"
        "move 620 1400\n"
        "frames 10\n"
        "expect picture Brush/GunModel TG_06\n"
        "up\n");
    ASSERT_EQ(run.status, 0) << run.Output();

    auto upgrades = run.Analytics("Store Upgrade");
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0]["Level"]["value"].get<int>(), owned + 1);
    auto unlocked = run.Analytics("Gun Unlocked");
    ASSERT_EQ(unlocked.size(), 2u);
    EXPECT_EQ(unlocked[0]["Gun"]["value"], "COPPER COIL");
    EXPECT_EQ(unlocked[1]["Gun"]["value"], "CHERRY BOMB");
    EXPECT_EQ(RewardedEvents(run),
              (std::vector<std::string>{
                  "rv_click Upgrade Shop", "rv_start Upgrade Shop", "rv_complete Upgrade Shop",
                  "rv_click Tattoo Gun Skin Unlock", "rv_start Tattoo Gun Skin Unlock",
                  "rv_complete Tattoo Gun Skin Unlock", "rv_click Tattoo Gun Skin Unlock",
                  "rv_start Tattoo Gun Skin Unlock", "rv_complete Tattoo Gun Skin Unlock"}));
    EXPECT_EQ(run.Messages("RewardedVideoWatched").size(), 3u);
    auto store = engine::KeyValueStore::Open(run.Data());
    EXPECT_EQ(store->GetInt("StoreUpgrade"), owned + 1);
    EXPECT_EQ(store->GetString("StandardCurrency"), "3500");
    EXPECT_EQ(store->GetString("SelectedTattooSkin"), "CHERRY BOMB");
    EXPECT_EQ(store->GetInt("CHERRY BOMB_AdsWatched"), 1);
    EXPECT_EQ(store->GetString("TattooSkinsData"),
              R"({"saveData":[{"name":"TG_01","purchased":true},{"name":"TG_02","purchased":true},)"
              R"({"name":"TG_06","purchased":true}]})");
}
