/*
 * Offers a skin in a pop-up after a drawing and grants it for a rewarded ad. BackFromDrwaing leads
 * to the draw, whose result is kept in giftIndex for the display and the later grant. The reward
 * handler ends in GiveReward, which swaps panels but leaves the pop-up open, so OnClose is what
 * restores the rest of the interface.
 */
#include "game/economy/GiftBoxViewController.h"

#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Shown.h"
#include "game/base/Vibrations.h"
#include "game/economy/GiftBoxView.h"
#include "game/economy/OfferSkin.h"
#include "game/economy/Popup.h"
#include "game/economy/SavedInt.h"
#include "game/services/SDKInitializer.h"

namespace {

}  // namespace

engine::KeyValueStore* GiftBoxViewController::Store() const {
    return GetEngine().Find<engine::KeyValueStore>();
}

void GiftBoxViewController::Init() {
    if (engine::KeyValueStore* store = Store())
        CheckSavedInt(*store, SaveKeys::GiftBox, "gift box");
    GameEvents::Receive<GameEvents::BackFromDrwaing>().Subscribe(
        *this, [this](const GameEvents::BackFromDrwaing&) { OnBackFromDrwaing(); });
    if (!view) return;
    if (view->collectBtn) view->collectBtn->onClick.Connect(*this, [this] { OnCollect(); });
    if (view->cancelBtn) view->cancelBtn->onClick.Connect(*this, [this] { OnClose(); });
    if (view->closeBtn) view->closeBtn->onClick.Connect(*this, [this] { OnClose(); });
}

void GiftBoxViewController::OnBackFromDrwaing() {
    engine::KeyValueStore* store = Store();
    if (!store || SaveKeys::GiftBox.Read(*store) != 1) return;
    // Cleared before the draw, so a draw that finds nothing still uses up this gift box, and the
    // pop-up waits until the flag is set again.
    SaveKeys::GiftBox.Write(*store, 0);
    std::optional<int> gift = OfferSkin::Draw(UnlockType::Gift, GetEngine().random());
    if (!gift) return;
    giftIndex = *gift;
    if (!view) return;
    view->Show();
    StartRoutine(TurnOnButton());
    // The decline button starts hidden at each opening; TurnOnButton brings it back after one
    // second.
    SetShown(view->cancelBtn, false);
    OfferSkin::Present(giftIndex, view->tattooSKin, view->tattooSkinName);
    Popup::FadeOut(view->groups);
    if (SDKInitializer* ads = GameManager::AdService()) ads->HideCrossPromo();
}

engine::Routine GiftBoxViewController::TurnOnButton() {
    co_await engine::WaitForSeconds{1};
    if (view) SetShown(view->cancelBtn, true);
}

void GiftBoxViewController::OnCollect() {
    Vibrations::LightVibration();
    engine::KeyValueStore* store = Store();
    // No saved flag changes here, since GiftBox was cleared on opening. After a failed ad the same
    // giftIndex is still on offer and collect can be pressed again.
    ad.Show(
        placement, {{"Game", store ? SaveKeys::GamesPlayed.Read(*store) : 0}},
        [this](const std::string& unit, const engine::AdReward& r) { OnTipJarRewardDone(unit, r); },
        [this](const std::string& unit, int code) { OnTipJarRewardFailed(unit, code); });
}

void GiftBoxViewController::OnTipJarRewardDone(const std::string&, const engine::AdReward&) {
    ad.SendComplete(placement);
    // Restores the time scale and removes the handlers before the skin is granted; the sound comes
    // back in GiveReward.
    ad.Finish();
    GiveReward();
}

void GiftBoxViewController::OnTipJarRewardFailed(const std::string&, int) {
    ad.Finish();
    ad.Unmute();
}

void GiftBoxViewController::RemoveTipJarSubscriptions() { ad.Remove(); }

void GiftBoxViewController::GiveReward() {
    if (view) {
        if (view->rewardBg) view->rewardBg->SetActive(true);
        if (view->bg2) view->bg2->SetActive(false);
    }
    ad.Unmute();
    // Outside the view test, so the skin is granted even when there is no panel to show.
    OfferSkin::Grant(giftIndex);
}

void GiftBoxViewController::OnClose() {
    Vibrations::LightVibration();
    // When the pop-up closes within its first second, this keeps the waiting TurnOnButton from
    // showing the decline button afterwards.
    StopAllRoutines();
    if (!view) return;
    Popup::Restore(view->groups);
    if (SDKInitializer* ads = GameManager::AdService()) ads->ShowCrossPromo();
    view->Hide();
}
