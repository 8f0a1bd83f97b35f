/*
 * Keeps the game scene's shared progress in the store, paces interstitial ads and feeds the
 * developer log console. The progress accessors hold no state: the group and level ones pick the
 * regular or the seasonal key from SeasonEvent on each call. Update adds up game time,
 * CheckInterstitial compares it with the current wait, and a show freezes the time scale and mutes
 * the audio. Both outcome handlers lead to EndInterstitial, which undoes this, and OnDestroy takes
 * the same path if an ad is still up.
 */
#include "game/base/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "game/base/AudioManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Vibrations.h"
#include "game/content/TattooConfig.h"

// The hub's start-up, which knows every controller, is in game/hub/GameManagerStartUp.cpp.

// --- Shared progress -------------------------------------------------------------------------

int GameManager::SeasonEvent(const engine::KeyValueStore& store) {
    return SaveKeys::SeasonEvent.Read(store);
}

void GameManager::SetSeasonEvent(engine::KeyValueStore& store, int value) {
    SaveKeys::SeasonEvent.Write(store, value);
}

// Only the exact value 1 selects the seasonal key; 0 or 2 gives CurGroup. SeasonEvent must
// therefore be set before a group or level meant for the other pair is read or written.
int GameManager::CurrentGroup(const engine::KeyValueStore& store) {
    return (SeasonEvent(store) == 1 ? SaveKeys::CurSeasonGroup : SaveKeys::CurGroup).Read(store);
}

void GameManager::SetCurrentGroup(engine::KeyValueStore& store, int value) {
    (SeasonEvent(store) == 1 ? SaveKeys::CurSeasonGroup : SaveKeys::CurGroup).Write(store, value);
}

void GameManager::KeepGroupsInRange(engine::KeyValueStore& store, const TattooConfig& config) {
    struct Saved {
        const SaveKeys::Int& key;
        std::size_t groups;
        const char* kind;
    };
    // Both keys are checked whatever SeasonEvent says, so switching it later also finds a group
    // that is in range.
    for (const Saved& saved : {Saved{SaveKeys::CurGroup, config.Tattoos().size(), "regular"},
                               Saved{SaveKeys::CurSeasonGroup, config.seasonTattoos.size(),
                                     "seasonal"}}) {
        // An empty catalogue has no group to fall back on, as last would be -1. A missing key
        // stays missing and goes on reading as its default.
        if (saved.groups == 0 || !saved.key.Exists(store)) continue;
        const int group = saved.key.Read(store);
        const int last = static_cast<int>(saved.groups) - 1;
        if (group >= 0 && group <= last) continue;
        // With 5 groups last is 4, so a saved 7 becomes 4 and a saved -2 becomes 0, while 3 has
        // already been skipped above.
        const int inRange = group < 0 ? 0 : last;
        engine::Log::Error(std::string("GameManager: saved \"") + saved.key.key + "\" is " +
                           std::to_string(group) + ", but the catalogue has " +
                           std::to_string(saved.groups) + " " + saved.kind +
                           " tattoo groups; going on with group " + std::to_string(inRange));
        saved.key.Write(store, inRange);
    }
}

// A missing level reads as -1 for either key, and KeepGroupsInRange does not touch levels.
int GameManager::CurrentLevel(const engine::KeyValueStore& store) {
    return (SeasonEvent(store) == 1 ? SaveKeys::CurSeasonLvl : SaveKeys::CurLvl).Read(store);
}

void GameManager::SetCurrentLevel(engine::KeyValueStore& store, int value) {
    (SeasonEvent(store) == 1 ? SaveKeys::CurSeasonLvl : SaveKeys::CurLvl).Write(store, value);
}

// --- Start-up trace and frame ---------------------------------------------------------------

void GameManager::Step(const char* name) { GetEngine().Trace("startup", "step", name); }

void GameManager::Update() {
    currentTime += GetEngine().time().deltaTime;
    // The switch is a plain static that is polled each frame; comparing first means SetActive is
    // called only when the state differs.
    if (logHolder && logHolder->activeSelf() != showLogs) logHolder->SetActive(showLogs);
}

void GameManager::OnDestroy() {
    engine::Log::RemoveListener(logListener);
    logListener = 0;
    // A hub that goes while its interstitial shows must not leave the game frozen.
    if (showing) EndInterstitial();
    // The bus's handlers point into this scene's components; none may run after they go.
    if (Instance == this) {
        // A hub that is not the current one skips this, leaving the running hub's pointer and
        // event bus alone.
        Instance = nullptr;
        GameEvents::Dispose();
    }
}

// --- Interstitial pacing ---------------------------------------------------------------------

void GameManager::CheckInterstitial() {
    // The wallet is saved ahead of the pacing tests, so a call that shows no ad still saves it.
    wallet.SaveCurrency();
    UpdateUpgradeNotification();

    // The comparisons are strict: with a wait of 15, exactly 15 seconds is not enough, and with a
    // minimum of 0 at least one level must be finished.
    if (!(currentTime > totalInterstitialWaitTime)) return;
    if (!(levelsFinished > min_level_to_show_ad)) return;
    if (!sdkInitializer || !sdkInitializer->IsInterstitialReady()) return;

    // The timer restarts when the ad is requested, not when it closes, and the regular delay
    // replaces any wait left by a rewarded video.
    currentTime = 0;
    totalInterstitialWaitTime = static_cast<float>(interstitial_delay);

    // The completion handlers go in before the show request: a service that reports the
    // outcome at once would otherwise find nobody to give the time scale back to.
    RemoveSubscriptions();
    interstitialHandlers.Add(sdkInitializer->AddInterstitialDone(
        [this](const std::string& unit) { OnInterstitialDone(unit); }));
    interstitialHandlers.Add(sdkInitializer->AddInterstitialFailed(
        [this](const std::string& unit, int code) { OnInterstitialFailed(unit, code); }));

    // Set before the request because an outcome reported during ShowInterstitial runs
    // EndInterstitial at once; setting the flag or the freeze afterwards would leave them stuck.
    showing = true;
    GetEngine().time().timeScale = 0;
    if (audioManager) audioManager->MuteForAd();
    sdkInitializer->ShowInterstitial();
}

void GameManager::OnRewardedVideoWatched(const GameEvents::RewardedVideoWatched&) {
    currentTime = 0;
    // With a delay of 0 the time condition holds again as soon as any game time has passed.
    totalInterstitialWaitTime = static_cast<float>(inter_rv_delay);
}

void GameManager::OnRewardGranted(const std::string&, const std::string&, int) {
    if (auto* store = GetEngine().Find<engine::KeyValueStore>()) {
        int count = SaveKeys::RVWatched.Read(*store) + 1;
        // The new total is stored and then reported, so a stored 4 becomes 5 and 5 is sent.
        // Without a store nothing is counted or sent, yet the timer still restarts.
        SaveKeys::RVWatched.Write(*store, count);
        if (sdkInitializer) sdkInitializer->SendAttributionWatchedRewarded(count);
    }
    currentTime = 0;
}

void GameManager::OnInterstitialDone(const std::string&) { EndInterstitial(); }

void GameManager::OnInterstitialFailed(const std::string&, int) { EndInterstitial(); }

void GameManager::RemoveSubscriptions() { interstitialHandlers.Clear(); }

void GameManager::EndInterstitial() {
    RemoveSubscriptions();
    showing = false;
    // The scale is set to 1 outright; no earlier value is remembered.
    GetEngine().time().timeScale = 1;
    if (audioManager) audioManager->UnmuteFromAd();
}

void GameManager::UIHaptic() { Vibrations::LightVibration(); }

// --- Log console -----------------------------------------------------------------------------

void GameManager::OnLog(engine::LogKind kind, const std::string& text) {
    // The engine's log carries no stack trace, so that part of the entry stays empty.
    logConsole.Append(kind, text);
    // The label takes the whole text again, since Append may have removed entries from its front.
    if (gameLogs) gameLogs->text = logConsole.Text();
}

void GameManager::CopyLogs() { GetEngine().platform().SetClipboard(logConsole.Text()); }
