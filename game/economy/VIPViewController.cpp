/*
 * Connects the offer's messages and buttons to a rewarded ad and passes the outcome on as game
 * events. Init subscribes to ShowVIP and wires the buttons; collecting hands two callbacks to the
 * ad helper, and only the success callback leads to GiveReward. A missing view or store is
 * tolerated, with the steps that need it skipped.
 */
#include "game/economy/VIPViewController.h"

#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Vibrations.h"
#include "game/economy/Popup.h"
#include "game/economy/SavedInt.h"
#include "game/economy/VIPView.h"

engine::KeyValueStore* VIPViewController::Store() const {
    return GetEngine().Find<engine::KeyValueStore>();
}

void VIPViewController::Init() {
    if (engine::KeyValueStore* store = Store()) CheckSavedInt(*store, SaveKeys::VIP, "VIP offer");
    GameEvents::Receive<GameEvents::ShowVIP>().Subscribe(
        *this, [this](const GameEvents::ShowVIP&) { OnShowVIP(); });
    if (!view) return;
    if (view->collectBtn) view->collectBtn->onClick.Connect(*this, [this] { OnCollect(); });
    if (view->cancelBtn) view->cancelBtn->onClick.Connect(*this, [this] { OnCancel(); });
}

void VIPViewController::OnShowVIP() {
    if (!view) return;
    view->Show();
    const GameManager* hub = GameManager::Instance;
    // Without a hub the label shows 0.
    if (view->priceText) view->priceText->text = std::to_string(hub ? hub->VIPReward : 0);
}

void VIPViewController::OnCollect() {
    Vibrations::LightVibration();
    engine::KeyValueStore* store = Store();
    // Cleared before the ad is requested, so the saved mark stays 0 even if the ad then fails.
    if (store) SaveKeys::VIP.Write(*store, 0);
    ad.Show(
        placement, {{"Game", store ? SaveKeys::GamesPlayed.Read(*store) : 0}},
        [this](const std::string& unit, const engine::AdReward& r) { OnTipJarRewardDone(unit, r); },
        [this](const std::string& unit, int code) { OnTipJarRewardFailed(unit, code); });
}

void VIPViewController::OnTipJarRewardDone(const std::string&, const engine::AdReward&) {
    ad.SendComplete(placement);
    // The ad is finished before the reward is given, so VIPStart's receivers run after this ad's
    // own handling is over.
    ad.Finish();
    GiveReward();
}

// The pop-up is left open and no event is published, so the player can still tap collect again or
// cancel.
void VIPViewController::OnTipJarRewardFailed(const std::string&, int) {
    ad.Finish();
    ad.Unmute();
}

void VIPViewController::RemoveSubscriptions() { ad.Remove(); }

// The window is hidden and the sound restored before VIPStart goes out.
void VIPViewController::GiveReward() {
    if (view) view->Hide();
    ad.Unmute();
    GameEvents::Publish(GameEvents::VIPStart{});
}

void VIPViewController::OnCancel() {
    if (engine::KeyValueStore* store = Store()) SaveKeys::VIP.Write(*store, 0);
    Vibrations::LightVibration();
    GameEvents::Publish(GameEvents::BackToHome{});
    GameEvents::Publish(GameEvents::CharacterLeave{0});
    if (view) view->Hide();
}
