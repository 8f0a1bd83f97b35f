/*
 * Wraps one rewarded ad in a pause, a mute and a pair of one-time handlers, reaching the ad
 * service, the clock and the audio through the hub. Show sets all this up; the owner's handler
 * must then call Finish, and Unmute separately, because Finish leaves the sound alone.
 */
#include "game/economy/OfferAd.h"

#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/AudioManager.h"
#include "game/base/GameManager.h"
#include "game/services/SDKInitializer.h"

bool OfferAd::Ready() const {
    SDKInitializer* ads = GameManager::AdService();
    return ads && ads->IsRewardedAdReady();
}

bool OfferAd::Show(const std::string& placement, engine::AnalyticsParams startParams, Done done,
                   Failed failed) {
    SDKInitializer* ads = GameManager::AdService();
    // Tested before any change, so a refusal leaves time, sound and handlers untouched.
    if (!ads || !ads->IsRewardedAdReady()) return false;
    startParams[placementKey] = placement;
    ads->SendAnalyticsEvent("rv_start", std::move(startParams), true);
    // Without this, handlers left from an earlier Show would answer as well, and one ad could pay
    // twice.
    Remove();
    SetTimeScale(0);
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->MuteForAd();
    SDKInitializer::OnRewardFailed.Connect(handlers, std::move(failed));
    // Everything the reward grants (cash, a skin, the flags) is saved as one action.
    SDKInitializer::OnRewardDone.Connect(
        handlers, [done = std::move(done), action = "the " + placement + " reward"](
                      const std::string& adUnitId, const engine::AdReward& reward) {
            // The store is looked up when the reward arrives, not when the ad is shown.
            engine::KeyValueStore* store =
                GameManager::Instance
                    ? GameManager::Instance->GetEngine().Find<engine::KeyValueStore>()
                    : nullptr;
            // Stays open until done returns, so it spans the whole grant.
            engine::KeyValueStore::Transaction granted(store, action);
            done(adUnitId, reward);
        });
    ads->ShowRewardedAd(handlers);
    return true;
}

void OfferAd::Finish() {
    Remove();
    SetTimeScale(1);
}

void OfferAd::SendComplete(const std::string& placement) const {
    if (SDKInitializer* ads = GameManager::AdService())
        ads->SendAnalyticsEvent("rv_complete", {{placementKey, placement}}, true);
}

void OfferAd::Unmute() const {
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->UnmuteFromAd();
}

void OfferAd::SetTimeScale(float scale) {
    if (GameManager::Instance) GameManager::Instance->GetEngine().time().timeScale = scale;
}
