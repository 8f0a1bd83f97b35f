// The gift box, the special offer and the VIP offer in the real scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EconomyScene.h"
#include "engine/ui/Label.h"
#include "game/base/SaveKeys.h"
#include "game/content/TattooGunSkinConfig.h"
#include "game/economy/DayCompletedView.h"
#include "game/economy/DayCompletedViewController.h"
#include "game/economy/GiftBoxView.h"
#include "game/economy/GiftBoxViewController.h"
#include "game/economy/SpecialOfferView.h"
#include "game/economy/SpecialOfferViewController.h"
#include "game/economy/TattooGunSkinController.h"
#include "game/economy/VIPView.h"
#include "game/economy/VIPViewController.h"
#include "game/studio/MainOverlayController.h"
#include "game/studio/MainOverlayView.h"

namespace {

using economytest::EconomyScene;
using economytest::Options;
using economytest::Seeded;

// Looks a skin up by its position in the config, the numbering that giftIndex and selectedIndex
// also use. Expected names come from the config this way, so a test holds whichever skin gets
// picked.
TattooSkinData Skin(EconomyScene& game, int index) {
    return game.hub().tattooGunSkinConfig->GetSkin(index);
}

}  // namespace

TEST(GiftBox, ADueGiftBoxOffersAGiftSkinAndAWatchedAdOwnsAndEquipsIt) {
    EconomyScene game(Seeded([](engine::KeyValueStore& s) {
        s.SetInt("LvlDone", 2);
        s.SetInt("GamesPlayed", 2);
        s.SetInt("GiftBox", 1);
    }));
    GiftBoxView& view = *game.hub().giftBoxViewController->view;
    GameEvents::Publish(GameEvents::BackFromDrwaing{0.9f});
    game.Frames(1);
    ASSERT_TRUE(view.Showing());
    // The flag is spent as soon as the popup opens, so the box counts as used whether or not the
    // ad is watched.
    EXPECT_EQ(game.store().GetInt("GiftBox", -1), 0);
    const int gift = game.hub().giftBoxViewController->giftIndex;
    const TattooSkinData skin = Skin(game, gift);
    EXPECT_EQ(skin.unlockType, UnlockType::Gift);
    EXPECT_EQ(view.tattooSkinName->text, skin.name);
    EXPECT_FALSE(view.rewardBg->activeSelf());
    EXPECT_FALSE(view.cancelBtn->gameObject().activeSelf());
    // Cancel is hidden when the popup opens and must be there 1.05 game seconds later, so the
    // player sees the offer before being able to refuse it.
    game.Seconds(1.05);
    EXPECT_TRUE(view.cancelBtn->gameObject().activeSelf());

    game.Click(view.collectBtn);
    auto starts = game.Analytics("rv_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["Placement"]["value"], "GiftBox");
    EXPECT_EQ(starts[0]["Game"]["value"], 2);
    ASSERT_TRUE(game.ads().FinishShowingAd());
    game.Frames(1);
    EXPECT_TRUE(view.rewardBg->activeSelf());
    EXPECT_FALSE(view.bg2->activeSelf());
    EXPECT_EQ(game.engine.time().timeScale, 1);
    EXPECT_EQ(game.store().GetString("SelectedTattooSkin", ""), skin.name);
    // The two keys name the same skin differently: SelectedTattooSkin holds the display name,
    // while TattooSkinsData lists icon names. The record also carries TG_01, the skin a new player
    // already owns, ahead of the gift.
    EXPECT_EQ(game.store().GetString("TattooSkinsData", ""),
              R"({"saveData":[{"name":"TG_01","purchased":true},{"name":")" + skin.skinIcon.Name() +
                  R"(","purchased":true}]})");
    EXPECT_EQ(game.Analytics("rv_complete").size(), 1u);

    game.Click(view.closeBtn);
    EXPECT_FALSE(view.Showing());
    EXPECT_FALSE(view.rewardBg->activeSelf());
}

// TG_08 and TG_09 are the gift skins here, so owning both leaves nothing to give. The flag must
// still drop from 1 to 0, or the box would stay due with nothing to offer.
TEST(GiftBox, WithEveryGiftSkinOwnedTheDueGiftBoxIsClearedAndNothingShows) {
    EconomyScene game(Seeded([](engine::KeyValueStore& s) {
        s.SetInt("GiftBox", 1);
        s.SetString("TattooSkinsData",
                    R"({"saveData":[{"name":"TG_01","purchased":true},)"
                    R"({"name":"TG_08","purchased":true},{"name":"TG_09","purchased":true}]})");
    }));
    GameEvents::Publish(GameEvents::BackFromDrwaing{0.9f});
    game.Frames(1);
    EXPECT_FALSE(game.hub().giftBoxViewController->view->Showing());
    EXPECT_EQ(game.store().GetInt("GiftBox", -1), 0);
}

struct StartCase {
    const char* what;
    int specialOffer;  // -1: absent
    int levelsDone;
    bool offered;
    int armedAfter;
};

// Arming and offering take two separate starts. With the key absent or 0, even 30 finished levels
// just set the flag to 1; with 1 already stored, one finished level is too few and two are enough.
// The flag stays 1 after an offer is shown.
TEST(SpecialOffer, TheFirstStartArmsTheOfferAndLaterStartsWithTwoLevelsDoneOfferIt) {
    const StartCase cases[] = {
        {"first start, many levels", -1, 30, false, 1},
        {"first start, stored 0", 0, 30, false, 1},
        {"armed, one level done", 1, 1, false, 1},
        {"armed, two levels done", 1, 2, true, 1},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Building the scene runs the start-up that decides about the offer, so the view and the
        // flag can be checked right away, without an event or a frame.
        EconomyScene game(Seeded([&c](engine::KeyValueStore& s) {
            // A -1 leaves the key unwritten, which keeps the absent key apart from a stored 0;
            // both must behave as a first start.
            if (c.specialOffer >= 0) s.SetInt("SpecialOffer", c.specialOffer);
            s.SetInt("LvlDone", c.levelsDone);
        }));
        SpecialOfferViewController& offer = *game.hub().specialOfferViewController;
        EXPECT_EQ(offer.view->Showing(), c.offered);
        EXPECT_EQ(game.store().GetInt("SpecialOffer", -1), c.armedAfter);
        if (c.offered) {
            EXPECT_EQ(Skin(game, offer.giftIndex).unlockType, UnlockType::Unique);
            EXPECT_EQ(offer.view->tattooSkinName->text, Skin(game, offer.giftIndex).name);
        }
    }
}

TEST(SpecialOffer, ADeclinedOfferReopensFromTheHomeScreenWithTheSameSkinUntilClaimed) {
    EconomyScene game(Seeded([](engine::KeyValueStore& s) {
        s.SetInt("SpecialOffer", 1);
        s.SetInt("LvlDone", 6);
    }));
    SpecialOfferViewController& offer = *game.hub().specialOfferViewController;
    MainOverlayView& home = *game.hub().mainOverlayController->mainOverlayView;
    ASSERT_TRUE(offer.view->Showing());
    const int gift = offer.giftIndex;
    EXPECT_FALSE(offer.view->cancelBtn->gameObject().activeSelf());
    game.Seconds(1.05);

    // Marks the end of the trace before the click, so Messages(from) returns what the decline
    // itself sent and nothing from start-up.
    size_t from = game.trace.size();
    game.Click(offer.view->cancelBtn);
    EXPECT_FALSE(offer.view->Showing());
    auto sent = game.Messages(from);
    EXPECT_NE(std::find(sent.begin(), sent.end(), "SpecialOfferActive"), sent.end());
    game.Frames(1);
    ASSERT_TRUE(home.specialOffer->gameObject().activeSelf());
    EXPECT_EQ(home.specialOfferText->text, "05:00");

    game.Click(home.specialOffer);
    ASSERT_TRUE(offer.view->Showing());
    EXPECT_EQ(offer.giftIndex, gift);
    EXPECT_EQ(offer.view->tattooSkinName->text, Skin(game, gift).name);

    game.Click(offer.view->collectBtn);
    auto starts = game.Analytics("rv_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["Placement"]["value"], "SpecialOffer");
    ASSERT_TRUE(game.ads().FinishShowingAd());
    game.Frames(1);
    // Unlike the gift box, this popup closes by itself once the reward is granted, and the home
    // button goes with it because the offer is claimed.
    EXPECT_FALSE(offer.view->Showing());
    EXPECT_FALSE(home.specialOffer->gameObject().activeSelf());
    EXPECT_TRUE(game.hub().tattooGunSkinController->IsOwned(Skin(game, gift).skinIcon.Name()));
    EXPECT_EQ(game.store().GetString("SelectedTattooSkin", ""), Skin(game, gift).name);
}

TEST(VIPOffer, CollectWithoutAnAdClearsTheVipAndLeavesThePopupUpUntilDeclined) {
    EconomyScene game(Seeded([](engine::KeyValueStore& s) { s.SetInt("LvlDone", 4); }, false));
    VIPView& view = *game.hub().vipViewController->view;
    game.store().SetInt("VIP", 1);
    GameEvents::Publish(GameEvents::ShowVIP{});
    ASSERT_TRUE(view.Showing());
    EXPECT_EQ(view.priceText->text, "400");

    game.Click(view.collectBtn);
    // With no ad to play, Collect still clears the flag to 0 but starts nothing: no rv_start is
    // reported and the popup waits for the player to decline.
    EXPECT_EQ(game.store().GetInt("VIP", -1), 0);
    EXPECT_TRUE(view.Showing());
    EXPECT_TRUE(game.Analytics("rv_start").empty());

    size_t from = game.trace.size();
    game.Click(view.cancelBtn);
    EXPECT_FALSE(view.Showing());
    // Other messages may be sent in between, so the list is cut to these two names before their
    // order is compared: the return home must come before the character leaves.
    std::vector<std::string> order;
    for (auto& name : game.Messages(from))
        if (name == "BackToHome" || name == "CharacterLeave") order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"BackToHome", "CharacterLeave"}));
    // This loop would pass without a match, but the order check above has already shown that
    // exactly one CharacterLeave was sent. A declined VIP leaves with 0 stars.
    for (size_t i = from; i < game.trace.size(); ++i)
        if (game.trace[i]["type"] == "message" && game.trace[i]["name"] == "CharacterLeave") {
            EXPECT_EQ(game.trace[i]["fields"]["stars"], 0);
        }
}

TEST(VIPOffer, AWatchedAdStartsTheVipsLevel) {
    EconomyScene game(Seeded([](engine::KeyValueStore& s) {
        s.SetInt("LvlDone", 4);
        s.SetInt("GamesPlayed", 4);
    }));
    VIPView& view = *game.hub().vipViewController->view;
    game.store().SetInt("VIP", 1);
    GameEvents::Publish(GameEvents::ShowVIP{});
    size_t from = game.trace.size();
    game.Click(view.collectBtn);
    // Game time is stopped while the ad is up. The 1 expected after it finishes matters, since a
    // scale left at 0 would freeze everything that runs on game time.
    EXPECT_EQ(game.engine.time().timeScale, 0);
    auto starts = game.Analytics("rv_start", from);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["Placement"]["value"], "VIP");
    EXPECT_EQ(starts[0]["Game"]["value"], 4);
    ASSERT_TRUE(game.ads().FinishShowingAd());
    game.Frames(1);
    EXPECT_FALSE(view.Showing());
    EXPECT_EQ(game.engine.time().timeScale, 1);
    auto sent = game.Messages(from);
    EXPECT_NE(std::find(sent.begin(), sent.end(), "VIPStart"), sent.end());
    EXPECT_EQ(game.Analytics("rv_complete", from).size(), 1u);
}

// A flag or counter stored as text reads as its default, is reported once, and keeps its text
// until the game changes it.
TEST(WorkingDays, AnUnreadableFlagReadsAsItsDefaultIsLoggedOnceAndIsKept) {
    for (const char* key : {"CurrentDay", "GiftBox", "VIP", "NewDay"}) {
        SCOPED_TRACE(key);
        EconomyScene game(Seeded([key](engine::KeyValueStore& s) {
            s.SetInt("LvlDone", 3);
            s.SetInt("SpecialOffer", 1);
            s.SetString(key, "garbled");
        }));
        GameEvents::Publish(GameEvents::BackFromDrwaing{0.9f});
        game.Seconds(2);
        // The key is searched for with its quotation marks, so a longer name containing it does
        // not count. One report is expected after start-up, the event and two seconds of play
        // together.
        EXPECT_EQ(game.Errors(std::string("\"") + key + "\""), 1);
        EXPECT_EQ(game.store().GetString(key, ""), "garbled");
        EXPECT_FALSE(game.hub().dayCompleteController->view->Showing());
        EXPECT_FALSE(game.hub().giftBoxViewController->view->Showing());
    }
    // The day counts on from its default once a day really ends.
    EconomyScene game(Seeded([](engine::KeyValueStore& s) {
        s.SetInt("SpecialOffer", 1);
        s.SetString("CurrentDay", "three");
    }));
    game.store().SetInt("NewDay", 1);
    GameEvents::Publish(GameEvents::BackFromDrwaing{0.9f});
    // The unreadable text counts as day 1, and the day that ends with NewDay at 1 makes it 2. This
    // is the write that replaces the text, and it happens while the event is published, with no
    // frame in between.
    EXPECT_EQ(game.store().GetInt("CurrentDay", -1), 2);
    // An unreadable offer flag reads as a first start: armed, nothing offered.
    EconomyScene offer(Seeded([](engine::KeyValueStore& s) {
        s.SetInt("LvlDone", 9);
        s.SetString("SpecialOffer", "?");
    }));
    EXPECT_EQ(offer.Errors("\"SpecialOffer\""), 1);
    EXPECT_FALSE(offer.hub().specialOfferViewController->view->Showing());
    EXPECT_EQ(offer.store().GetInt("SpecialOffer", -1), 1);
}

struct SkinStartCase {
    const char* what;
    std::function<void(engine::KeyValueStore&)> seed;
    std::vector<std::string> owned;
    std::string equipped;
    // The stored record after start-up; empty: absent.
    std::string storedAfter;
};

TEST(GunSkins, StartUpLoadsTheOwnedSkinsMigratesTheOldKeyAndKeepsAnUnreadableRecord) {
    const SkinStartCase cases[] = {
        {"fresh install", [](engine::KeyValueStore&) {}, {"TG_01"}, "THE NOOB", ""},
        {"saved record",
         [](engine::KeyValueStore& s) {
             s.SetString("TattooSkinsData", R"({"saveData":[{"name":"TG_01","purchased":true},)"
                                            R"({"name":"TG_10","purchased":true}]})");
             s.SetString("SelectedTattooSkin", "DRAGON FANG");
         },
         {"TG_01", "TG_10"},
         "DRAGON FANG",
         R"({"saveData":[{"name":"TG_01","purchased":true},{"name":"TG_10","purchased":true}]})"},
        {"obsolete key",
         [](engine::KeyValueStore& s) {
             // The start removes this key, and the choice saved beside it is not kept: ROYAL INK
             // gives way to THE NOOB, with TG_01 the one owned skin and no new record written.
             s.SetInt("TattooSkin", 3);
             s.SetString("SelectedTattooSkin", "ROYAL INK");
         },
         {"TG_01"},
         "THE NOOB",
         ""},
        {"unreadable record",
         [](engine::KeyValueStore& s) { s.SetString("TattooSkinsData", "{\"saveData\":7"); },
         {"TG_01"},
         "THE NOOB",
         "{\"saveData\":7"},
    };
    for (const SkinStartCase& c : cases) {
        SCOPED_TRACE(c.what);
        EconomyScene game(Seeded(c.seed));
        TattooGunSkinController& skins = *game.hub().tattooGunSkinController;
        std::vector<std::string> owned;
        for (auto& entry : skins.purchasedSkins) owned.push_back(entry.first);
        EXPECT_EQ(owned, c.owned);
        // The default passed here makes an absent selection count as THE NOOB, the skin a fresh
        // install starts with.
        EXPECT_EQ(game.store().GetString("SelectedTattooSkin", "THE NOOB"), c.equipped);
        EXPECT_FALSE(game.store().HasKey("TattooSkin"));
        EXPECT_EQ(game.store().GetString("TattooSkinsData", ""), c.storedAfter);
    }
}

TEST(GunSkins, SelectGunOwnsTheSkinEquipsTheOneAtTheIndexAndSavesInFirstOwnedOrder) {
    EconomyScene game;
    TattooGunSkinController& skins = *game.hub().tattooGunSkinController;
    // TG_01 is owned from the start without being saved; the first SelectGun writes the record,
    // and TG_01 goes in with it.
    EXPECT_FALSE(game.store().HasKey("TattooSkinsData"));
    skins.SelectGun(Skin(game, 9), 9);
    skins.SelectGun(Skin(game, 8), 8);
    // Choosing skin 9 again equips it but neither adds a second entry nor moves the first, so the
    // record stays TG_01, TG_09, TG_08.
    skins.SelectGun(Skin(game, 9), 9);
    EXPECT_EQ(game.store().GetString("TattooSkinsData", ""),
              R"({"saveData":[{"name":"TG_01","purchased":true},{"name":"TG_09","purchased":true},)"
              R"({"name":"TG_08","purchased":true}]})");
    EXPECT_EQ(game.store().GetString("SelectedTattooSkin", ""), Skin(game, 9).name);
    EXPECT_EQ(skins.selectedIndex, 9);
    // -1 keeps the index in view.
    skins.SelectGun(Skin(game, 0), -1);
    // The skin argument is what becomes owned, while the index picks what is equipped. With skin 0
    // and -1, selectedIndex stays 9, so skin 9 remains equipped.
    EXPECT_EQ(game.store().GetString("SelectedTattooSkin", ""), Skin(game, 9).name);
}
