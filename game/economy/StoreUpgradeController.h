#pragma once
// The studio's furnishing, bought step by step. Upgrade i (from 0) reveals the view's
// upgrades[i] on the studio floor; the count is saved under "StoreUpgrade". An upgrade is
// bought with cash at the cost curve's price, or taken free by a rewarded video once the
// cooldown is over ("nxtStrUpgrd", see UnlockDate.h; locked for `minutes` from the first
// launch and after every free upgrade).
//
//   buy        cash >= price and upgrades left: "UpgradeOBDone" = 1, onboarding off, the price
//              taken from the wallet, then UpgradeStore
//   free       upgrades left: "rv_click"; an ad ready: handlers in, "rv_start", the ad, muted,
//              time scale 0; its reward: RewardedVideoWatched, "rv_complete", a new cooldown,
//              UpgradeStore; an ad that fails to display still grants the upgrade (without
//              the reward's message, event and cooldown)
//   UpgradeStore  "Store Upgrade" {Level = count + 1}, the attribution milestone of the count
//              owned now (5 and 10), a copy of the celebration effect; 0.25 s later the next
//              object shows, the count goes up and the window and badge are refreshed
//
// What one purchase changes in the store is written at the moment of the purchase, in one
// store transaction: the cash with the new count (and, for a free upgrade, the new cooldown). The furnishing itself shows
// 0.25 s later; a game closed in between finds the upgrade owned and shown at the next start,
// never cash spent for nothing. Taps in quick succession are priced and limited by the count
// bought, not the count shown, so no tap pays for an upgrade that does not exist.
//
// The onboarding overlay shows while it was asked for and the buy button can be used (the
// first upgrade costs less than the first level pays, so after that level it can).
//
// A "nxtStrUpgrd" that cannot be read as a date is logged once and treated as a first launch:
// the free upgrade is locked for `minutes` from now and the new time is written.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

namespace engine {
class KeyValueStore;
class ParticleSystem;
struct AdReward;
}  // namespace engine

class SDKInitializer;
class StoreUpgradeView;

class StoreUpgradeController : public engine::Component {
public:
    // Seconds from a purchase to the furnishing's reveal (game time).
    static constexpr float revealDelay = 0.25f;
    static constexpr const char* placement = "Upgrade Shop";

    StoreUpgradeView* upgradeView = nullptr;
    // Upgrades owned -> price of the next one, in standard cash.
    engine::AnimationCurve upgradeCostCurve;
    // Seconds since 1970, UTC, from which the free upgrade can be taken again.
    int64_t nextUnlockTime = 0;
    int minutes = 30;
    int upgradeCount = 0;

    // The wall clock, seconds since 1970 UTC. Unset: the rating prompt stand-in's clock when
    // the engine has one (scripted in headless runs, so traces repeat), else the system's.
    std::function<int64_t()> utcNow;

    // The price of the next upgrade: the curve at the count owned (read at k - 1 once the
    // count passes the curve's k keys), truncated.
    int upgradeCost() const;
    // Upgrades there are: the furnishing objects of the view.
    int UpgradesTotal() const;
    // Bought, whether its furnishing shows yet or not.
    int OwnedCount() const { return upgradeCount + pendingReveals; }

    void LoadProgress();
    void UpdateNotification();
    void ShowWindow();
    bool UpgradeAvailable(long long money) const;
    void CheckForUpgradeOB();
    void SetBlockerActiveForFirstUpgrade(bool val);

    void OnUpgradeClicked();
    void OnAdUpgradeClicked();
    void OnUpgradeAdWatchSuccess(const std::string& adUnitId, const engine::AdReward& reward);
    void OnUpgradeAdWatchFailure(const std::string& adUnitId, int errorCode);
    void UpgradeStore();
    void SaveProgress();

    int64_t Now() const;
    // r = nextUnlockTime - now as the countdown shows it: "{minutes} : {seconds}" of r's
    // components, without sign, hours or leading zeros.
    static std::string CountdownText(int64_t remainingSeconds);
    // The free upgrade may be taken now.
    bool AdUpgradeUnlocked() const { return !(Now() <= nextUnlockTime); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::KeyValueStore* Store() const;
    long long Cash() const;
    void SendPlacementEvent(const char* name) const;
    void RefreshWindow(int price);
    void LoadCooldown();
    void WriteCooldown();
    // What a purchase owns at once: the count after it, written with the wallet's change.
    void OwnNextUpgrade();
    void PlayCelebration();
    void WireButtons();
    void EndAd();
    engine::Routine DelayEnabling();
    engine::Routine AdShopUgradeTimer();
    void SetAttention(bool on);
    void ShowOnboarding();

    // Upgrades paid for whose furnishing has not shown yet.
    int pendingReveals = 0;
    // The first-upgrade onboarding was asked for and the first cash purchase has not ended it.
    bool onboarding = false;
    bool wired = false;
    float attentionTime = 0;
    bool attention = false;
    engine::Connections rewardHandlers{connections()};
};
