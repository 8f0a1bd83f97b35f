/*
 * Sells the studio's upgrades for cash or a rewarded ad and runs the countdown that locks the free
 * one. Both ways of buying first count the upgrade as pending and save it, then UpgradeStore
 * reports it and starts DelayEnabling, which turns one pending upgrade into a shown one. Prices,
 * limits and the saved number rest on the sum of shown and pending. LoadProgress has to run before
 * the first purchase, because SaveProgress writes the count in memory over the saved one.
 */
#include "game/economy/StoreUpgradeController.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/RatingPrompt.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/base/AudioManager.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Shown.h"
#include "game/economy/StoreUpgradeView.h"
#include "game/economy/UnlockDate.h"
#include "game/services/SDKInitializer.h"

namespace {

// The celebration's settings, copied from the template onto a new effect.
void CopyEffect(const engine::ParticleSystem& from, engine::ParticleSystem& to) {
    // Copied field by field, so a setting not listed here stays at the new effect's default.
    to.duration = from.duration;
    // Off whatever the template says: Update destroys a celebration once it is no longer alive,
    // and a looping one would not play out.
    to.looping = false;
    to.playOnAwake = true;
    to.useUnscaledTime = from.useUnscaledTime;
    to.simulateInWorldSpace = from.simulateInWorldSpace;
    to.maxParticles = from.maxParticles;
    to.emissionRate = from.emissionRate;
    to.bursts = from.bursts;
    to.startLifetimeMin = from.startLifetimeMin;
    to.startLifetimeMax = from.startLifetimeMax;
    to.startSpeedMin = from.startSpeedMin;
    to.startSpeedMax = from.startSpeedMax;
    to.startSizeMin = from.startSizeMin;
    to.startSizeMax = from.startSizeMax;
    to.startRotationMin = from.startRotationMin;
    to.startRotationMax = from.startRotationMax;
    to.angularVelocityMin = from.angularVelocityMin;
    to.angularVelocityMax = from.angularVelocityMax;
    to.startColorA = from.startColorA;
    to.startColorB = from.startColorB;
    to.direction = from.direction;
    to.coneAngle = from.coneAngle;
    to.shapeRadius = from.shapeRadius;
    to.gravity = from.gravity;
    to.colorOverLifeStart = from.colorOverLifeStart;
    to.colorOverLifeEnd = from.colorOverLifeEnd;
    to.sizeOverLifeStart = from.sizeOverLifeStart;
    to.sizeOverLifeEnd = from.sizeOverLifeEnd;
    to.sprite = from.sprite;
    to.material = from.material;
    to.sortingOrder = from.sortingOrder;
}

}  // namespace

// --- Reading ---------------------------------------------------------------------------------

engine::KeyValueStore* StoreUpgradeController::Store() const {
    return GetEngine().Find<engine::KeyValueStore>();
}

long long StoreUpgradeController::Cash() const {
    // Without a game manager the cash reads as 0, so an upgrade with a price above 0 cannot be
    // bought.
    return GameManager::Instance ? GameManager::Instance->wallet.standardCurrency.Value() : 0;
}

int StoreUpgradeController::UpgradesTotal() const {
    return upgradeView ? static_cast<int>(upgradeView->upgrades.size()) : 0;
}

int StoreUpgradeController::upgradeCost() const {
    const int n = OwnedCount();
    const int k = static_cast<int>(upgradeCostCurve.keys.size());
    const float x = static_cast<float>(n > k ? k - 1 : n);
    const float price = upgradeCostCurve.Evaluate(x);
    // A curve authored past an int's range must not wrap the price around.
    if (!(price < 2147483648.0f)) return std::numeric_limits<int>::max();
    // Both tests are negated so that a NaN fails the first one and gives the largest int;
    // converting it would be undefined behaviour. The bound is 2 to the power 31, which a float
    // holds exactly, while 2147483647 would be rounded.
    if (!(price > -2147483648.0f)) return std::numeric_limits<int>::min();
    return static_cast<int>(price);
}

bool StoreUpgradeController::UpgradeAvailable(long long money) const {
    return money >= upgradeCost();
}

int64_t StoreUpgradeController::Now() const {
    if (utcNow) return utcNow();
    if (auto* prompt = GetEngine().Find<engine::RatingPrompt>(); prompt && prompt->wallClock)
        return prompt->wallClock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string StoreUpgradeController::CountdownText(int64_t remainingSeconds) {
    // 1805 gives "30 : 5", and 3665 gives "1 : 5" because the hour is dropped. The sign goes too,
    // so -5 reads "0 : 5".
    const int64_t r = std::llabs(remainingSeconds);
    return std::to_string(r / 60 % 60) + " : " + std::to_string(r % 60);
}

// --- Start-up --------------------------------------------------------------------------------

void StoreUpgradeController::Awake() {
    // Loaded before the timer starts: with nextUnlockTime still at 0 the routine would find the
    // free upgrade unlocked.
    LoadCooldown();
    StartRoutine(AdShopUgradeTimer());
}

void StoreUpgradeController::Start() { WireButtons(); }

void StoreUpgradeController::LoadCooldown() {
    engine::KeyValueStore* store = Store();
    if (store && SaveKeys::nxtStrUpgrd.Exists(*store)) {
        const std::string text = SaveKeys::nxtStrUpgrd.Read(*store);
        if (auto parsed = UnlockDate::Parse(text)) {
            // Taken as it stands, even if it has already passed; the free upgrade is then open
            // from the start.
            nextUnlockTime = *parsed;
            engine::Log::Info("Loaded " + text);
            return;
        }
        engine::Log::Error("store upgrades: saved \"" + std::string(SaveKeys::nxtStrUpgrd.key) +
                           "\" is not a date and time (\"" + text +
                           "\"); the free upgrade starts its first cooldown");
    }
    engine::Log::Info("store upgrades: now " + UnlockDate::Format(Now()) + " UTC");
    // Widened before multiplying, so the product is worked out in 64 bits. The default of 30
    // minutes adds 1800 seconds.
    nextUnlockTime = Now() + static_cast<int64_t>(minutes) * 60;
    WriteCooldown();
}

void StoreUpgradeController::WriteCooldown() {
    const std::string text = UnlockDate::Format(nextUnlockTime);
    engine::Log::Info("Next unlockDate" + text);
    if (engine::KeyValueStore* store = Store()) SaveKeys::nxtStrUpgrd.Write(*store, text);
}

void StoreUpgradeController::WireButtons() {
    // A second call would connect OnAdUpgradeClicked twice, since adUpgrade's listeners are not
    // cleared below. The flag is set only once there is a view, so a call made without one can be
    // repeated later.
    if (wired || !upgradeView) return;
    wired = true;
    StoreUpgradeView& view = *upgradeView;
    // Earlier listeners go: the scene's buttons belong to this window alone.
    if (view.upgradeBtn) {
        view.upgradeBtn->onClick.DisconnectAll();
        view.upgradeBtn->onClick.Connect(*this, [this] { OnUpgradeClicked(); });
    }
    if (view.adUpgrade) view.adUpgrade->onClick.Connect(*this, [this] { OnAdUpgradeClicked(); });
    if (view.closeBtn) {
        view.closeBtn->onClick.DisconnectAll();
        view.closeBtn->onClick.Connect(*this, [this] {
            if (upgradeView) upgradeView->Hide();
        });
    }
}

void StoreUpgradeController::LoadProgress() {
    engine::KeyValueStore* store = Store();
    upgradeCount = store ? SaveKeys::StoreUpgrade.Read(*store) : 0;
    // A negative saved number counts as 0, because upgradeCount is used as an index into the
    // view's upgrades.
    if (upgradeCount < 0) upgradeCount = 0;
    // The loop stops at the furnishings there are, but the count is not cut down: with 12 saved
    // and 10 in the view, 10 show and the count stays 12, which the comparisons with
    // UpgradesTotal() take as sold out.
    if (upgradeView)
        for (int i = 0; i < upgradeCount && i < UpgradesTotal(); ++i) {
            SetShown(upgradeView->upgrades[i], true);
            upgradeView->UpdateCost("$" + std::to_string(upgradeCost()));
        }
    UpdateNotification();
    ShowWindow();
}

// --- Window ----------------------------------------------------------------------------------

void StoreUpgradeController::RefreshWindow(int price) {
    if (!upgradeView) return;
    upgradeView->UpdateCost("$" + std::to_string(price));
    upgradeView->UpdateButton(Cash() >= price);
    // Sold out wins over affordable: the line above may just have enabled the button for a player
    // with enough cash.
    if (OwnedCount() >= UpgradesTotal()) {
        upgradeView->UpdateButton(false);
        SetShown(upgradeView->upgradeAvailable, false);
        SetShown(upgradeView->upgradeMaxed, true);
    }
    // The overlay depends on cash and on the count owned, so it is worked out again with each
    // refresh.
    ShowOnboarding();
}

// Refreshes the controls at the current price without opening the window, so it can also run while
// the window is hidden.
void StoreUpgradeController::ShowWindow() { RefreshWindow(upgradeCost()); }

void StoreUpgradeController::UpdateNotification() {
    // The same condition that lets OnUpgradeClicked go through, so the badge lights only for a
    // purchase that is possible at that moment.
    const bool lit = Cash() >= upgradeCost() && OwnedCount() < UpgradesTotal();
    if (upgradeView) SetShown(upgradeView->notificationIcon, lit);
    ShowWindow();
}

void StoreUpgradeController::CheckForUpgradeOB() {
    engine::KeyValueStore* store = Store();
    // Only the cash purchase writes this flag here, so an upgrade gained through the ad leaves the
    // onboarding still to come. Without a store it is not asked for.
    if (store && SaveKeys::UpgradeOBDone.Read(*store) == 0) SetBlockerActiveForFirstUpgrade(true);
}

void StoreUpgradeController::SetBlockerActiveForFirstUpgrade(bool val) {
    onboarding = val;
    ShowOnboarding();
}

// The overlay leaves only the buy button free, so it shows only while that button can be
// used: a player who cannot pay is never shut in the window.
void StoreUpgradeController::ShowOnboarding() {
    if (!upgradeView) return;
    // onboarding stays set while the overlay is hidden for lack of cash, so a later refresh can
    // bring it up once the player can pay.
    const bool shown = onboarding && Cash() >= upgradeCost() && OwnedCount() < UpgradesTotal();
    SetShown(upgradeView->blockerPanel, shown);
    SetShown(upgradeView->topBlockerPanel, shown);
    SetShown(upgradeView->handIcon, shown);
}

// --- Purchases -------------------------------------------------------------------------------

void StoreUpgradeController::OnUpgradeClicked() {
    // Read once, before OwnNextUpgrade raises the count; after that, upgradeCost() gives the price
    // of the following upgrade.
    const int price = upgradeCost();
    // Tested again here because the button's state dates from the last refresh, and another tap
    // can arrive before the next one.
    if (Cash() < price || OwnedCount() >= UpgradesTotal()) return;
    engine::KeyValueStore* store = Store();
    {
        // The cash paid and the upgrade owned reach the disk together.
        engine::KeyValueStore::Transaction purchase(store, "the studio upgrade");
        if (store) SaveKeys::UpgradeOBDone.Write(*store, 1);
        SetBlockerActiveForFirstUpgrade(false);
        GameEvents::Publish(GameEvents::SubstractFromWallet{price, 0});
        OwnNextUpgrade();
    }
    // Kept outside the block, so the transaction's scope has ended before the reporting and the
    // effect begin.
    UpgradeStore();
}

void StoreUpgradeController::SendPlacementEvent(const char* name) const {
    if (SDKInitializer* ads = GameManager::AdService())
        ads->SendAnalyticsEvent(name, {{"Placement Name", placement}}, true);
}

void StoreUpgradeController::OnAdUpgradeClicked() {
    if (OwnedCount() >= UpgradesTotal()) return;
    // Sent before the check for a ready ad, so presses that lead to no ad are counted too;
    // "rv_start" goes out only when one is about to show.
    SendPlacementEvent("rv_click");
    SDKInitializer* ads = GameManager::AdService();
    if (!ads || !ads->IsRewardedAdReady()) return;
    // Handlers left from an earlier attempt would also answer this ad and grant a second upgrade.
    rewardHandlers.Clear();
    // These signals belong to the class and are not tied to one placement, so the handlers are
    // connected just before the ad and dropped in EndAd. Left in place, they would grant an
    // upgrade for an ad shown elsewhere.
    SDKInitializer::OnRewardDone.Connect(
        rewardHandlers, [this](const std::string& unit, const engine::AdReward& reward) {
            OnUpgradeAdWatchSuccess(unit, reward);
        });
    SDKInitializer::OnRewardFailed.Connect(
        rewardHandlers,
        [this](const std::string& unit, int code) { OnUpgradeAdWatchFailure(unit, code); });
    SendPlacementEvent("rv_start");
    // Muted and frozen before the ad shows: an ad that fails at once finds them so and puts
    // them back, instead of being followed by a mute that nothing lifts.
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->MuteForAd();
    GetEngine().time().timeScale = 0;
    ads->ShowRewardedAd(rewardHandlers);
}

void StoreUpgradeController::EndAd() {
    rewardHandlers.Clear();
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->UnmuteFromAd();
    // Goes back to 1, not to the value found before the ad, so any other time scale set earlier is
    // lost.
    GetEngine().time().timeScale = 1;
}

void StoreUpgradeController::OnUpgradeAdWatchSuccess(const std::string&, const engine::AdReward&) {
    GameEvents::Publish(GameEvents::RewardedVideoWatched{});
    SendPlacementEvent("rv_complete");
    // Has to come before UpgradeStore: the reveal waits in game time, which does not pass while
    // the time scale is 0.
    EndAd();
    // Looked at again because the count may have changed since the press. If nothing is left, the
    // video is still reported but no cooldown starts.
    if (OwnedCount() >= UpgradesTotal()) return;
    {
        // The new cooldown and the upgrade owned reach the disk together.
        engine::KeyValueStore::Transaction granted(Store(), "the free studio upgrade");
        // Counted from the reward, not from the press, so the length of the video does not shorten
        // the lock.
        nextUnlockTime = Now() + static_cast<int64_t>(minutes) * 60;
        WriteCooldown();
        OwnNextUpgrade();
    }
    UpgradeStore();
}

void StoreUpgradeController::OnUpgradeAdWatchFailure(const std::string&, int) {
    EndAd();
    // The upgrade is granted although no video was seen: the player pressed for it and the
    // failure is the ad network's.
    if (OwnedCount() >= UpgradesTotal()) return;
    // nextUnlockTime is not touched, so the free upgrade stays open after a failed ad. Only the
    // count is written, so no transaction is needed to keep two values together.
    OwnNextUpgrade();
    UpgradeStore();
}

void StoreUpgradeController::OwnNextUpgrade() {
    // Raised before saving, since SaveProgress writes OwnedCount(), which includes the pending
    // ones.
    ++pendingReveals;
    SaveProgress();
}

void StoreUpgradeController::SaveProgress() {
    if (engine::KeyValueStore* store = Store()) SaveKeys::StoreUpgrade.Write(*store, OwnedCount());
}

void StoreUpgradeController::UpgradeStore() {
    // The count before this upgrade; OwnNextUpgrade has already counted it as owned.
    const int before = OwnedCount() - 1;
    if (SDKInitializer* ads = GameManager::AdService()) {
        // For the third upgrade OwnedCount() is already 3 and before is 2: the event reports level
        // 3, while the attribution call below receives 2.
        ads->SendAnalyticsEvent("Store Upgrade", {{"Level", before + 1}}, true);
        StartRoutine(DelayEnabling());
        ads->SendAttributionUpgradeEvent(before);
    } else {
        StartRoutine(DelayEnabling());
    }
    PlayCelebration();
}

void StoreUpgradeController::PlayCelebration() {
    engine::ParticleSystem* effect = upgradeView ? upgradeView->upgradeVFX : nullptr;
    if (!effect) return;
    // Update finds finished celebrations by this name, so the two strings must stay the same. A
    // new object per purchase lets celebrations overlap when upgrades are bought quickly.
    engine::GameObject& copy = gameObject().scene().CreateObject("UpgradeVFX", &gameObject());
    copy.transform.localPosition = {};
    copy.transform.localRotation = 0;
    auto& played = copy.AddComponent<engine::ParticleSystem>();
    CopyEffect(*effect, played);
    played.Play();
}

engine::Routine StoreUpgradeController::DelayEnabling() {
    co_await engine::WaitForSeconds{revealDelay};
    // One upgrade moves from pending to shown, which keeps the sum: 3 shown and 2 pending become 4
    // and 1, still 5 owned. With several routines waiting, each reveals the next object in order,
    // whichever purchase started it.
    if (pendingReveals > 0) --pendingReveals;
    if (upgradeView && upgradeCount < UpgradesTotal()) {
        SetShown(upgradeView->upgrades[upgradeCount], true);
        ++upgradeCount;
    }
    RefreshWindow(upgradeCost());
    SaveProgress();
    UpdateNotification();
}

// --- Free upgrade's cooldown -----------------------------------------------------------------

void StoreUpgradeController::SetAttention(bool on) {
    if (on == attention) return;
    attention = on;
    if (!on) attentionTime = 0;
    if (upgradeView && upgradeView->adUpgrade && !on)
        upgradeView->adUpgrade->gameObject().transform.localScale = {1, 1, 1};
}

engine::Routine StoreUpgradeController::AdShopUgradeTimer() {
    bool counting = false;
    for (;;) {
        // Fetched anew in each pass, because the view may be set or cleared between frames.
        engine::ui::Button* button = upgradeView ? upgradeView->adUpgrade : nullptr;
        engine::ui::Label* label = upgradeView ? upgradeView->adAvailableTimer : nullptr;
        if (!counting) {
            // Reached in the first pass and in the one after an unlocked pass, so a cooldown
            // started by a rewarded ad locks the button here.
            if (button) button->interactable = false;
            SetAttention(false);
            if (label) SetShown(&label->gameObject(), true);
        } else if (label) {
            // Written from the second locked pass on; the first one only shows the label.
            label->text = CountdownText(nextUnlockTime - Now());
        }
        // The unlock second itself is still locked, as in AdUpgradeUnlocked(): with an unlock time
        // of 1800 the countdown can read "0 : 0" at 1800, and the button opens at 1801.
        if (Now() <= nextUnlockTime) {
            counting = true;
        } else {
            if (button) button->interactable = true;
            SetAttention(true);
            if (label) SetShown(&label->gameObject(), false);
            counting = false;
        }
        co_await engine::NextFrame{};
    }
}

// The clean-up at the end checks the name as well as IsAlive(), so other particle effects placed
// under this object are left alone.
void StoreUpgradeController::Update() {
    // The free upgrade's attention: a gentle pulse while it can be taken.
    if (attention && upgradeView && upgradeView->adUpgrade) {
        attentionTime += GetEngine().time().unscaledDeltaTime;
        const float s = 1 + 0.06f * std::sin(attentionTime * 6.0f);
        upgradeView->adUpgrade->gameObject().transform.localScale = {s, s, 1};
    }
    // Celebrations that have played out go.
    for (engine::GameObject* child : gameObject().children())
        if (auto* effect = child->GetComponent<engine::ParticleSystem>();
            effect && child->name == "UpgradeVFX" && !effect->IsAlive())
            gameObject().scene().Destroy(*child);
}
