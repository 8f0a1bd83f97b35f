// The gun-skin window in the real scene: the carousel, the panel's four states, buying,
// unlocking by videos, equipping, what is saved, and the gun the drawing screen then holds.
#include <gtest/gtest.h>

#include <string>

#include "EconomyScene.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/content/TattooGunSkinConfig.h"
#include "game/drawing/Drawable.h"
#include "game/economy/SkinEntryView.h"
#include "game/economy/TattooGunSkinController.h"
#include "game/economy/TattooGunSkinView.h"
#include "game/studio/MainOverlayView.h"

namespace {

using economytest::EconomyScene;
using economytest::Options;

// A player past the first level, whose home screen shows its bottom buttons.
Options PastTwo(std::function<void(engine::KeyValueStore&)> seed = {}) {
    Options options;
    options.seed = [seed](engine::KeyValueStore& s) {
        // The level is written before the caller's seed runs, so a test can override it: the last
        // test here sets LvlDone to 3 and that value stands.
        s.SetInt("LvlDone", 2);
        if (seed) seed(s);
    };
    return options;
}

TattooGunSkinController& Skins(EconomyScene& game) { return *game.hub().tattooGunSkinController; }
TattooGunSkinView& GunSkinWindow(EconomyScene& game) { return *Skins(game).gunSkinView; }

// Turns a display name into its place in the catalogue. An unknown name records a failure and
// gives 0, so the test goes on with the first skin instead of reading outside the catalogue.
int IndexOf(EconomyScene& game, const std::string& name) {
    const TattooGunSkinConfig& catalogue = *game.hub().tattooGunSkinConfig;
    for (int i = 0; i < catalogue.Count(); ++i)
        if (catalogue.GetSkin(i).name == name) return i;
    ADD_FAILURE() << "no skin " << name;
    return 0;
}

// Opens the window from the home screen and drags the carousel onto a skin.
void ShowSkin(EconomyScene& game, const std::string& name) {
    // The home button is tapped only while the window is closed, so a test can call this again and
    // again to move from skin to skin.
    if (!GunSkinWindow(game).Showing()) game.Click(game.hub().HomeOverlayView()->gunSkins);
    ASSERT_TRUE(GunSkinWindow(game).Showing());
    engine::ui::RectTransform& content = *GunSkinWindow(game).scrollRect->content;
    // The content moves left as the index grows: with entries 600 apart, COPPER COIL at index 1
    // puts it at -600. The position is set directly, and the frames that follow let the controller
    // work out its selected index from it.
    content.anchoredPosition.x = -TattooGunSkinController::entrySpacing * IndexOf(game, name);
    game.Frames(2);
    // A fatal assertion in a helper returns from the helper only, so the calling test still runs
    // its remaining lines.
    ASSERT_EQ(Skins(game).selectedIndex, IndexOf(game, name));
}

// Tests the whole chain of parents, so an active object under a hidden parent counts as not shown,
// and so does a null one.
bool Shown(engine::GameObject* object) { return object && object->activeInHierarchy(); }
bool Shown(engine::ui::Button* button) { return button && Shown(&button->gameObject()); }

}  // namespace

TEST(GunSkinWindow, TheCarouselIndexIsTheTruncatedDistanceFromTheFirstSlotHeldInsideTheCatalogue) {
    struct Case {
        float x;
        int index;
    };
    // The index changes halfway between two slots, as (300 - x) / 600 cut to a whole number:
    // -899.9 gives 1 and -900 gives 2. Positions right of the first slot stay at 0, and -6900,
    // which would give 12, is held at 11, the last of twelve.
    const Case cases[] = {{0, 0},   {-299, 0}, {-300, 1},   {-900, 2},   {-899.9f, 1}, {300, 0},
                          {900, 0}, {5000, 0}, {-5700, 10}, {-6900, 11}, {-7200, 11},  {-1e7f, 11}};
    for (const Case& c : cases)
        EXPECT_EQ(TattooGunSkinController::IndexAt(c.x, 12), c.index) << c.x;
}

TEST(GunSkinWindow, TheHomeButtonOpensTheWindowWithAnEntryPerSkinAndTheStarterEquipped) {
    EconomyScene game(PastTwo());
    game.Click(game.hub().HomeOverlayView()->gunSkins);
    TattooGunSkinView& view = GunSkinWindow(game);
    ASSERT_TRUE(view.Showing());
    const TattooGunSkinConfig& catalogue = *game.hub().tattooGunSkinConfig;
    ASSERT_EQ(Skins(game).entries.size(), static_cast<size_t>(catalogue.Count()));
    EXPECT_EQ(view.skinName->text, "THE NOOB");
    EXPECT_TRUE(Shown(view.selected));
    EXPECT_FALSE(Shown(view.purchaseBtn));
    // The equipped entry has its own frame. The others alternate by index, frame1 on odd and
    // frame2 on even, which the buying test relies on when the choice moves.
    EXPECT_EQ(Skins(game).entries[0]->frame->sprite, view.selectedFrame);
    EXPECT_EQ(Skins(game).entries[1]->frame->sprite, view.frame1);
    EXPECT_EQ(Skins(game).entries[2]->frame->sprite, view.frame2);
    EXPECT_EQ(Skins(game).entries[3]->skinImage->sprite, catalogue.GetSkin(3).skinIcon.obj());
    // Nothing is written until a skin is equipped.
    EXPECT_FALSE(game.store().HasKey("TattooSkinsData"));
    game.Click(view.bg->GetComponentInChildren<engine::ui::Button>());
}

TEST(GunSkinWindow, ThePanelShowsEquippedSelectPriceAdsLeftOrLocked) {
    // The owned set goes by the catalogue's TG names, while the video counts are keyed by the name
    // shown on the panel. TG_03 is MINT MACHINE, which is why that row expects the select button
    // and no price.
    EconomyScene game(PastTwo([](engine::KeyValueStore& s) {
        s.SetString("TattooSkinsData", R"({"saveData":[{"name":"TG_01","purchased":true},)"
                                       R"({"name":"TG_03","purchased":true}]})");
        s.SetInt("MIDNIGHT_AdsWatched", 1);
        s.SetInt("CHERRY BOMB_AdsWatched", 1);
    }));
    struct Case {
        const char* skin;
        // Exactly one of these is true in each row, and all five are checked for every skin, so a
        // button left over from the skin shown before fails the test.
        bool equipped, select, purchase, ad, locked;
        const char* label;  // the price or the ad button's text
    };
    const Case cases[] = {
        {"THE NOOB", true, false, false, false, false, ""},
        {"MINT MACHINE", false, true, false, false, false, ""},
        {"COPPER COIL", false, false, true, false, false, "$ 1,500"},
        {"TIGER STRIPE", false, false, true, false, false, "$ 10,000"},
        {"NEON BUZZ", false, false, false, true, false, "UNLOCK"},
        {"CHERRY BOMB", false, false, false, true, false, "UNLOCK"},
        {"MIDNIGHT", false, false, false, true, false, "2 LEFT"},
        {"LUCKY CLOVER", false, false, false, false, true, ""},
        {"GALAXY", false, false, false, false, true, ""},
    };
    TattooGunSkinView& view = GunSkinWindow(game);
    for (const Case& c : cases) {
        ShowSkin(game, c.skin);
        EXPECT_EQ(view.skinName->text, c.skin);
        EXPECT_EQ(Shown(view.selected), c.equipped) << c.skin;
        EXPECT_EQ(Shown(view.select), c.select) << c.skin;
        EXPECT_EQ(Shown(view.purchaseBtn), c.purchase) << c.skin;
        EXPECT_EQ(Shown(view.watchAdBtn), c.ad) << c.skin;
        EXPECT_EQ(Shown(view.locked), c.locked) << c.skin;
        // The price is compared only where its button is shown; text on a hidden button is not
        // checked.
        if (c.purchase) {
            EXPECT_EQ(view.skinPrice->text, c.label) << c.skin;
        }
        if (c.ad) {
            EXPECT_EQ(view.adContext->text, c.label) << c.skin;
        }
    }
}

TEST(GunSkinWindow, BuyingPaysOwnsAndEquipsTheSkinAndItsFrameChanges) {
    EconomyScene game(
        PastTwo([](engine::KeyValueStore& s) { s.SetString("StandardCurrency", "1600"); }));
    TattooGunSkinView& view = GunSkinWindow(game);
    ShowSkin(game, "MINT MACHINE");
    // Click insists on a visible button, so this also shows that a skin the player can't afford
    // still offers its purchase button.
    game.Click(view.purchaseBtn);
    EXPECT_EQ(game.Cash(), 1600) << "3000 is more than the cash";
    EXPECT_TRUE(game.Analytics("Gun Unlocked").empty());

    ShowSkin(game, "COPPER COIL");
    game.Click(view.purchaseBtn);
    // 1600 less the price of 1500.
    EXPECT_EQ(game.Cash(), 100);
    EXPECT_EQ(game.store().GetString("StandardCurrency", ""), "100");
    EXPECT_EQ(game.store().GetString("SelectedTattooSkin", ""), "COPPER COIL");
    // The comparison is of the exact text, so the order of entries matters. The starter comes
    // first although nothing was stored for it before this purchase.
    EXPECT_EQ(
        game.store().GetString("TattooSkinsData", ""),
        R"({"saveData":[{"name":"TG_01","purchased":true},{"name":"TG_02","purchased":true}]})");
    auto unlocked = game.Analytics("Gun Unlocked");
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0]["Gun"]["value"], "COPPER COIL");
    EXPECT_TRUE(Shown(view.selected));
    EXPECT_FALSE(Shown(view.purchaseBtn));
    EXPECT_EQ(Skins(game).entries[1]->frame->sprite, view.selectedFrame);
    // Index 0 is even, so on losing the choice it goes back to frame2.
    EXPECT_EQ(Skins(game).entries[0]->frame->sprite, view.frame2);

    // Back to the starter: equipping changes only the choice.
    ShowSkin(game, "THE NOOB");
    game.Click(view.select);
    EXPECT_EQ(game.store().GetString("SelectedTattooSkin", ""), "THE NOOB");
    EXPECT_EQ(game.Cash(), 100);
    EXPECT_EQ(Skins(game).entries[1]->frame->sprite, view.frame1);
}

TEST(GunSkinWindow, ASkinOfThreeVideosCountsTwoAndTheThirdOwnsAndEquipsIt) {
    EconomyScene game(PastTwo());
    TattooGunSkinView& view = GunSkinWindow(game);
    ShowSkin(game, "MIDNIGHT");
    const char* labels[] = {"3 LEFT", "2 LEFT", "UNLOCK"};
    for (int ad = 0; ad < 3; ++ad) {
        // The label is read before each video, so it shows what is still to be watched: three,
        // two, then the last one.
        EXPECT_EQ(view.adContext->text, labels[ad]) << ad;
        game.Click(view.watchAdBtn);
        ASSERT_TRUE(game.ads().FinishShowingAd()) << ad;
        game.ads().CloseShowingAd();
        game.Seconds(game.ads().loadSeconds + 0.3);
    }
    // The count stops at 2 because the third video is recorded as ownership and not as another
    // view.
    EXPECT_EQ(game.store().GetInt("MIDNIGHT_AdsWatched", -1), 2);
    EXPECT_EQ(game.store().GetString("SelectedTattooSkin", ""), "MIDNIGHT");
    EXPECT_TRUE(Shown(view.selected));
    for (const char* event : {"rv_click", "rv_start", "rv_complete"}) {
        auto sent = game.Analytics(event);
        ASSERT_EQ(sent.size(), 3u) << event;
        EXPECT_EQ(sent[0]["Placement Name"]["value"], "Tattoo Gun Skin Unlock") << event;
    }
    auto unlocked = game.Analytics("Gun Unlocked");
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0]["Gun"]["value"], "MIDNIGHT");
    EXPECT_EQ(game.engine.time().timeScale, 1);
}

TEST(GunSkinWindow, AVideoThatFailsToShowCountsNothingAndRestoresTheSound) {
    EconomyScene game(PastTwo());
    TattooGunSkinView& view = GunSkinWindow(game);
    ShowSkin(game, "MIDNIGHT");
    // Counted before the tap, so any handler the tap adds must be gone again once the display has
    // failed.
    const size_t handlers = game.RewardHandlers();
    game.ads().FailNextDisplay(engine::AdFormat::Rewarded);
    game.Click(view.watchAdBtn);
    game.Frames(2);
    EXPECT_EQ(game.store().GetInt("MIDNIGHT_AdsWatched", 0), 0);
    EXPECT_EQ(view.adContext->text, "3 LEFT");
    EXPECT_EQ(game.RewardHandlers(), handlers);
    EXPECT_TRUE(game.Analytics("rv_complete").empty());
}

TEST(GunSkinWindow, AnUnreadableOwnedSetIsKeptUntilTheSetReallyChanges) {
    // The JSON breaks off inside the word true, so it can't be parsed.
    const std::string damaged = R"({"saveData":[{"name":"TG_01","purchased":tru)";
    EconomyScene game(PastTwo([&](engine::KeyValueStore& s) {
        s.SetString("TattooSkinsData", damaged);
        s.SetString("StandardCurrency", "2000");
    }));
    EXPECT_EQ(game.Errors("TattooSkinsData"), 1);
    TattooGunSkinView& view = GunSkinWindow(game);
    ShowSkin(game, "THE NOOB");
    // Called directly because the starter is already equipped and its select button is hidden,
    // which Click would reject. Choosing it again changes nothing in the owned set, so the damaged
    // text must stay as it was.
    Skins(game).OnSelect();
    EXPECT_EQ(game.store().GetString("TattooSkinsData", ""), damaged);
    ShowSkin(game, "COPPER COIL");
    game.Click(view.purchaseBtn);
    // The purchase does change the set, and the whole text is replaced by a readable one holding
    // the starter and the new skin.
    EXPECT_EQ(
        game.store().GetString("TattooSkinsData", ""),
        R"({"saveData":[{"name":"TG_01","purchased":true},{"name":"TG_02","purchased":true}]})");
}

TEST(GunSkinWindow, ALetGoCarouselSettlesWithAnEntryInTheMiddle) {
    EconomyScene game(PastTwo());
    game.Click(game.hub().HomeOverlayView()->gunSkins);
    engine::ui::ScrollRect& scroll = *GunSkinWindow(game).scrollRect;
    struct Case {
        float from;
        int index;
    };
    // The starting points lie on both sides of a slot: -1020 and -1180 must move on to -1200,
    // -1230 must come back to it, and -40 must return to 0.
    for (const Case& c : {Case{-1020, 2}, Case{-1180, 2}, Case{-1230, 2}, Case{-40, 0}}) {
        scroll.content->anchoredPosition.x = c.from;
        game.Seconds(1.5);
        EXPECT_FLOAT_EQ(scroll.content->anchoredPosition.x, -600.0f * c.index) << c.from;
        EXPECT_EQ(Skins(game).selectedIndex, c.index) << c.from;
    }
}

TEST(GunSkinWindow, TheDrawingScreensGunHoldsTheEquippedSkinsModel) {
    EconomyScene game(PastTwo([](engine::KeyValueStore& s) {
        s.SetString("StandardCurrency", "5000");
        // Runs after the level that PastTwo writes, so it replaces the 2.
        s.SetInt("LvlDone", 3);
    }));
    ShowSkin(game, "COPPER COIL");
    game.Click(GunSkinWindow(game).purchaseBtn);
    game.Click(GunSkinWindow(game).bg->GetComponentInChildren<engine::ui::Button>());
    GameEvents::Publish(GameEvents::CharacterReset{});
    // Waits at most 1200 frames, twenty seconds of game time, and stops as soon as the drawing
    // screen is up. The assertion after the loop tells that apart from running out of time.
    for (int i = 0; i < 20 * 60 && !Penwork::Drawable::Instance->gameObject().activeInHierarchy();
         ++i)
        game.Frames(1);
    ASSERT_TRUE(Penwork::Drawable::Instance->gameObject().activeInHierarchy());
    EXPECT_EQ(Penwork::Drawable::Instance->currentGun.name, "COPPER COIL");
    ASSERT_NE(Penwork::Drawable::Instance->gunModelHolder, nullptr);
    auto model = game.hub().tattooGunSkinConfig->GetSkin(1).skin.obj();
    ASSERT_NE(model, nullptr);
    // Compares textures, not sprite objects, so the holder may use a sprite of its own as long as
    // it draws from the skin's texture.
    EXPECT_EQ(Penwork::Drawable::Instance->gunModelHolder->sprite->texture, model->texture);
}
