/*
 * Starts the game scene's systems in a fixed order, picks the saved progress keys in force, paces
 * full-screen ads and mirrors the log to a console. Awake registers the handlers and Update runs
 * the ad clock. A CheckInterstitial message compares that clock with the current wait and may
 * freeze the game for an ad, and either outcome of the ad ends in EndInterstitial, which releases
 * it. OnDestroy removes the log and ad handlers and closes the event bus if this hub is still the
 * current one.
 */
#include "game/base/GameManager.h"

#include "game/services/SDKInitializer.h"

#include "engine/core/Engine.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/base/AudioManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Vibrations.h"
#include "game/content/CharactersConfig.h"
#include "game/drawing/DrawViewController.h"
#include "game/results/CompleteToastController.h"
#include "game/results/ReturningCustomers.h"
#include "game/studio/MainOverlayController.h"
#include "game/studio/MainOverlayView.h"

// The constructor and destructor are defined here, where ReturningCustomers is a complete type, as
// the unique_ptr needs in order to delete it.
GameManager::GameManager() : returningCustomers(std::make_unique<ReturningCustomers>()) {}

GameManager::~GameManager() = default;

MainOverlayView* GameManager::HomeOverlayView() const {
    return mainOverlayController ? mainOverlayController->mainOverlayView : nullptr;
}

engine::ui::Label* GameManager::CurrencyLabel(const MainOverlayView* view) {
    return view ? view->Currency() : nullptr;
}

// --- Shared progress -------------------------------------------------------------------------

int GameManager::SeasonEvent(const engine::KeyValueStore& store) {
    return SaveKeys::SeasonEvent.Read(store);
}

void GameManager::SetSeasonEvent(engine::KeyValueStore& store, int value) {
    SaveKeys::SeasonEvent.Write(store, value);
}

// The season flag is read on each call, so changing it redirects later reads and writes to the
// other pair of keys without copying any progress across.
int GameManager::CurrentGroup(const engine::KeyValueStore& store) {
    return (SeasonEvent(store) == 1 ? SaveKeys::CurSeasonGroup : SaveKeys::CurGroup).Read(store);
}

void GameManager::SetCurrentGroup(engine::KeyValueStore& store, int value) {
    (SeasonEvent(store) == 1 ? SaveKeys::CurSeasonGroup : SaveKeys::CurGroup).Write(store, value);
}

int GameManager::CurrentLevel(const engine::KeyValueStore& store) {
    return (SeasonEvent(store) == 1 ? SaveKeys::CurSeasonLvl : SaveKeys::CurLvl).Read(store);
}

void GameManager::SetCurrentLevel(engine::KeyValueStore& store, int value) {
    (SeasonEvent(store) == 1 ? SaveKeys::CurSeasonLvl : SaveKeys::CurLvl).Write(store, value);
}

// --- Start-up --------------------------------------------------------------------------------

void GameManager::Step(const char* name) { GetEngine().Trace("startup", {{"step", name}}); }

// The order matters: the log listener comes first so that errors from later steps reach the
// console, and Instance is set before the other components' Init calls so that code they run can
// find the hub.
void GameManager::Awake() {
    engine::Engine& eng = GetEngine();
    engine::KeyValueStore* store = eng.Find<engine::KeyValueStore>();

    logListener = engine::Log::AddListener(
        [this](engine::LogKind kind, const std::string& text) { OnLog(kind, text); });
    Step("log console");

    if (copyLogsBtn) {
        copyLogsBtn->onClick.AddListener([this] { CopyLogs(); });
        Step("copy button");
    }

    if (store) {
        // Every start goes back to the regular group and level keys; the season's own values stay
        // stored untouched.
        SetSeasonEvent(*store, 0);
        Step("SeasonEvent = 0");
    } else {
        engine::Log::Error("GameManager: the engine has no key-value store; progress and the "
                           "wallet are not loaded");
    }

    Instance = this;
    Step("Instance");

    GameEvents::Init(&eng);
    Step("GameEvents.Init");

    if (drawViewController) {
        drawViewController->Init();
        Step("DrawViewController.Init");
    }

    if (completeToastController) {
        completeToastController->Init();
        Step("CompleteToastController.Init");
    }

    if (store) {
        wallet.Init(*store);
        Step("Wallet.Init");
    }

    // TODO: TattooGunSkinController.Init() and StoreUpgradeController.LoadProgress() come
    // here, in that order, before the returning customers, once gun skins and store upgrades
    // are written.

    // Without a data folder there is nowhere to keep drawings.
    if (eng.Find<engine::DataFolder>()) {
        returningCustomers->Init(eng);
        Step("ReturningCustomers.Init");
    }

    if (charactersConfig) {
        charactersConfig->Init();
        Step("CharactersConfig.Init");
    }

    // TODO: WarningPanel.Init() comes here, before the ad service, with the consent screens.
    if (adService) {
        adService->Init();
        Step("SDKInitializer.Init");
    }
    // TODO: DayCompletedViewController.Init(), GiftBoxViewController.Init(),
    // SpecialOfferViewController.Init() and VIPViewController.Init() come here, in that
    // order, as the day end and the offers are written.

    GameEvents::Receive<GameEvents::CheckInterstitial>().Subscribe(
        [this](const GameEvents::CheckInterstitial&) { CheckInterstitial(); });
    // This message changes the length of the wait as well as restarting the clock, unlike the
    // reward handler registered further down, which only restarts it.
    GameEvents::Receive<GameEvents::RewardedVideoWatched>().Subscribe(
        [this](const GameEvents::RewardedVideoWatched& m) { OnRewardedVideoWatched(m); });
    GameEvents::Receive<GameEvents::BackFromDrwaing>().Subscribe(
        [this](const GameEvents::BackFromDrwaing&) { ++levelsFinished; });
    Step("hub subscriptions");

    // The first interstitial has to wait out a full interstitial_delay from start-up, just like
    // later ones.
    currentTime = 0;
    totalInterstitialWaitTime = static_cast<float>(interstitial_delay);
    Step("interstitial timer");

    if (sdkInitializer) {
        rewardHandle = sdkInitializer->AddRewardDone(
            [this](const std::string& unit, const std::string& label, int amount) {
                OnRewardGranted(unit, label, amount);
            });
        Step("OnRewardDone");
    }
}

void GameManager::Update() {
    currentTime += GetEngine().time().deltaTime;
    // SetActive is called only when the state differs, so showLogs can be flipped at run time
    // without a call every frame.
    if (logHolder && logHolder->activeSelf() != showLogs) logHolder->SetActive(showLogs);
}

void GameManager::OnDestroy() {
    // The listener captures this hub, so it must be gone before the hub is.
    engine::Log::RemoveListener(logListener);
    logListener = 0;
    if (sdkInitializer) {
        sdkInitializer->RemoveHandler(rewardHandle);
        rewardHandle = 0;
    }
    // A hub that goes while its interstitial shows must not leave the game frozen.
    if (showing) EndInterstitial();
    // The bus's handlers point into this scene's components; none may run after they go.
    if (Instance == this) {
        Instance = nullptr;
        GameEvents::Dispose();
    }
}

// --- Interstitial pacing ---------------------------------------------------------------------

void GameManager::CheckInterstitial() {
    // Saved on every check, ahead of the conditions below, so the currency is written even when no
    // ad is due.
    wallet.SaveCurrency();
    // TODO: StoreUpgradeController.UpdateNotification() once the store upgrades exist.

    if (!(currentTime > totalInterstitialWaitTime)) return;
    // Both limits are strict: with a minimum of 2, the count of finished levels must reach 3.
    if (!(levelsFinished > min_level_to_show_ad)) return;
    if (!sdkInitializer || !sdkInitializer->IsInterstitialReady()) return;

    // The clock restarts when the ad is requested, not when it ends, so a failed ad also costs a
    // full delay. The wait also goes back to the normal one, replacing any set after a rewarded
    // video.
    currentTime = 0;
    totalInterstitialWaitTime = static_cast<float>(interstitial_delay);

    // The completion handlers go in before the show request: a service that reports the
    // outcome at once would otherwise find nobody to give the time scale back to.
    RemoveSubscriptions();
    doneHandle = sdkInitializer->AddInterstitialDone(
        [this](const std::string& unit) { OnInterstitialDone(unit); });
    failedHandle = sdkInitializer->AddInterstitialFailed(
        [this](const std::string& unit, int code) { OnInterstitialFailed(unit, code); });

    // The flag, the freeze and the mute come before the request for the same reason: an outcome
    // reported inside ShowInterstitial undoes them, and setting them afterwards would leave the
    // game frozen.
    showing = true;
    GetEngine().time().timeScale = 0;
    if (audioManager) audioManager->MuteForAd();
    sdkInitializer->ShowInterstitial();
}

void GameManager::OnRewardedVideoWatched(const GameEvents::RewardedVideoWatched&) {
    currentTime = 0;
    totalInterstitialWaitTime = static_cast<float>(inter_rv_delay);
}

// Counts the reward and sends the new total: a stored 4 becomes 5, and 5 is sent. Without a store
// nothing is counted or sent, but the ad clock still restarts.
void GameManager::OnRewardGranted(const std::string&, const std::string&, int) {
    if (auto* store = GetEngine().Find<engine::KeyValueStore>()) {
        int count = SaveKeys::RVWatched.Read(*store) + 1;
        SaveKeys::RVWatched.Write(*store, count);
        if (sdkInitializer) sdkInitializer->SendAttributionWatchedRewarded(count);
    }
    currentTime = 0;
}

void GameManager::OnInterstitialDone(const std::string&) { EndInterstitial(); }

void GameManager::OnInterstitialFailed(const std::string&, int) { EndInterstitial(); }

// Zeroing the handles after removal marks them as no longer registered. CheckInterstitial calls
// this before adding a new pair, so handlers from an earlier ad cannot pile up.
void GameManager::RemoveSubscriptions() {
    if (!sdkInitializer) return;
    sdkInitializer->RemoveHandler(doneHandle);
    sdkInitializer->RemoveHandler(failedHandle);
    doneHandle = 0;
    failedHandle = 0;
}

// Shared by success, failure and the hub's destruction. Both handlers are removed whichever one
// fired, so one ad is ended by one report. The time scale is set to 1 outright rather than to the
// value it had before the ad.
void GameManager::EndInterstitial() {
    RemoveSubscriptions();
    showing = false;
    GetEngine().time().timeScale = 1;
    if (audioManager) audioManager->UnmuteFromAd();
}

void GameManager::UIHaptic() { Vibrations::LightVibration(); }

// --- Log console -----------------------------------------------------------------------------

void GameManager::OnLog(engine::LogKind kind, const std::string& text) {
    // The engine's log carries no stack trace, so that part of the entry stays empty.
    logConsole.Append(kind, text);
    // The label is refilled with the console's whole text on each entry; without a label the
    // entries are still collected and can be copied.
    if (gameLogs) gameLogs->text = logConsole.Text();
}

// Copies from the console's own text, so it works while the log panel is hidden.
void GameManager::CopyLogs() { GetEngine().platform().SetClipboard(logConsole.Text()); }
