/*
 * Shows a pop-up that trades a skin for a rewarded ad. Init wires the buttons and the reopening
 * event, then decides whether this start draws a skin; ShowOffer opens the pop-up for giftIndex,
 * which carries the drawn skin on to Present and Grant. The ad's reward and the cancel button both
 * close it and restore the faded interface groups, while a failed ad leaves it open for another
 * try.
 */
#include "game/economy/SpecialOfferViewController.h"

#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Shown.h"
#include "game/base/Vibrations.h"
#include "game/economy/OfferSkin.h"
#include "game/economy/Popup.h"
#include "game/economy/SavedInt.h"
#include "game/economy/SpecialOfferView.h"
#include "game/services/SDKInitializer.h"

namespace {

}  // namespace

engine::KeyValueStore* SpecialOfferViewController::Store() const {
    return GetEngine().Find<engine::KeyValueStore>();
}

void SpecialOfferViewController::Init() {
    // Subscribed before the early returns below, so a request to open the offer is heard even on a
    // start that draws nothing.
    GameEvents::Receive<GameEvents::ShowSpecialOffer>().Subscribe(
        *this, [this](const GameEvents::ShowSpecialOffer&) { ShowOffer(); });
    if (view) {
        if (view->collectBtn) view->collectBtn->onClick.Connect(*this, [this] { OnCollect(); });
        if (view->cancelBtn) view->cancelBtn->onClick.Connect(*this, [this] { OnCancel(); });
    }
    engine::KeyValueStore* store = Store();
    if (!store) return;
    CheckSavedInt(*store, SaveKeys::SpecialOffer, "special offer");
    if (SaveKeys::SpecialOffer.Read(*store) == 0) {
        SaveKeys::SpecialOffer.Write(*store, 1);
        return;
    }
    if (SaveKeys::LvlDone.Read(*store) < levelsBeforeOffer) return;
    // An empty draw leaves giftIndex as it was and opens nothing.
    if (std::optional<int> gift = OfferSkin::Draw(UnlockType::Unique, GetEngine().random())) {
        giftIndex = *gift;
        ShowOffer();
    }
}

void SpecialOfferViewController::ShowOffer() {
    if (!view) return;
    view->Show();
    // The routine waits a second before it touches the cancel button, so the hiding on the next
    // line holds until then.
    StartRoutine(TurnOnButton());
    SetShown(view->cancelBtn, false);
    OfferSkin::Present(giftIndex, view->tattooSKin, view->tattooSkinName);
    Popup::FadeOut(view->groups);
    if (SDKInitializer* ads = GameManager::AdService()) ads->HideCrossPromo();
}

// The home screen shows the cross-promotion whenever the player comes home; it must not sit on
// top of the offer.
void SpecialOfferViewController::Update() {
    if (view && view->bg && view->bg->activeSelf())
        if (SDKInitializer* ads = GameManager::AdService()) ads->HideCrossPromo();
}

engine::Routine SpecialOfferViewController::TurnOnButton() {
    co_await engine::WaitForSeconds{1};
    if (view) SetShown(view->cancelBtn, true);
}

void SpecialOfferViewController::OnCollect() {
    Vibrations::LightVibration();
    engine::KeyValueStore* store = Store();
    ad.Show(
        placement, {{"Game", store ? SaveKeys::GamesPlayed.Read(*store) : 0}},
        [this](const std::string& unit, const engine::AdReward& r) { OnTipJarRewardDone(unit, r); },
        [this](const std::string& unit, int code) { OnTipJarRewardFailed(unit, code); });
}

void SpecialOfferViewController::OnTipJarRewardDone(const std::string&, const engine::AdReward&) {
    ad.SendComplete(placement);
    ad.Finish();
    // Unlike the failure path, this one leaves the unmuting to GiveReward, after the pop-up has
    // closed.
    GiveReward();
}

void SpecialOfferViewController::OnTipJarRewardFailed(const std::string&, int) {
    ad.Finish();
    ad.Unmute();
}

void SpecialOfferViewController::RemoveTipJarSubscriptions() { ad.Remove(); }

void SpecialOfferViewController::GiveReward() {
    if (view) {
        Popup::Restore(view->groups);
        if (SDKInitializer* ads = GameManager::AdService()) ads->ShowCrossPromo();
        view->Hide();
    }
    ad.Unmute();
    // Outside the view check: the skin is granted even when there is no pop-up to close.
    OfferSkin::Grant(giftIndex);
    GameEvents::Publish(GameEvents::SpecialOfferClaimed{});
}

void SpecialOfferViewController::OnCancel() {
    Vibrations::LightVibration();
    // Ends a TurnOnButton that is still waiting, which could otherwise show the cancel button too
    // early in a reopened pop-up.
    StopAllRoutines();
    if (view) {
        view->Hide();
        Popup::Restore(view->groups);
    }
    if (SDKInitializer* ads = GameManager::AdService()) ads->ShowCrossPromo();
    GameEvents::Publish(GameEvents::SpecialOfferActive{});
}
