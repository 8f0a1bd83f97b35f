// The hub's start-up: the part of GameManager that knows every controller it brings up. The
// controllers see only game/base/GameManager.h, which declares them; this file sits above them.
#include "game/base/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/content/CharactersConfig.h"
#include "game/drawing/DrawViewController.h"
#include "game/drawing/Drawable.h"
#include "game/economy/DayCompletedViewController.h"
#include "game/economy/GiftBoxViewController.h"
#include "game/economy/SpecialOfferViewController.h"
#include "game/economy/StoreUpgradeController.h"
#include "game/economy/TattooGunSkinController.h"
#include "game/economy/VIPViewController.h"
#include "game/results/CompleteToastController.h"
#include "game/results/ReturningCustomers.h"
#include "game/services/SDKInitializer.h"
#include "game/services/WarningPanel.h"
#include "game/studio/MainOverlayController.h"
#include "game/studio/MainOverlayView.h"

// Creates returningCustomers up front, because Awake and CompleteToastController::OnPlay call
// through it with no null check. Its Init waits for Awake, where the engine can be reached.
GameManager::GameManager() : returningCustomers(std::make_unique<ReturningCustomers>()) {}

// Defined where ReturningCustomers is a complete type, which the unique_ptr needs in order to
// delete it.
GameManager::~GameManager() = default;

// Null when the hub has no overlay controller. CompleteToastController::Init falls back on this
// when its own overlay was not set.
MainOverlayView* GameManager::HomeOverlayView() const {
    return mainOverlayController ? mainOverlayController->mainOverlayView : nullptr;
}

// A null view gives a null label, which CompleteToastController::CountTo accepts by ending without
// counting.
engine::ui::Label* GameManager::CurrencyLabel(const MainOverlayView* view) {
    return view ? view->Currency() : nullptr;
}

void GameManager::UpdateUpgradeNotification() {
    if (storeUpgrade) storeUpgrade->UpdateNotification();
}

void GameManager::ShowUpgradeWindow() {
    if (storeUpgrade) storeUpgrade->ShowWindow();
}

bool GameManager::UpgradeAvailable(long long money) const {
    // Nothing can be afforded once everything is bought, whatever the cash.
    return storeUpgrade && storeUpgrade->OwnedCount() < storeUpgrade->UpgradesTotal() &&
           storeUpgrade->UpgradeAvailable(money);
}

void GameManager::CheckForUpgradeOB() {
    if (storeUpgrade) storeUpgrade->CheckForUpgradeOB();
}

// The flag lives on the Drawable, so a call made while no Drawable exists is dropped and not
// remembered for the next one.
void GameManager::AllowDrawing(bool value) {
    if (Penwork::Drawable::Instance) Penwork::Drawable::Instance->Can_Draw = value;
}

// With no Drawable the answer is false, the same as for one that is switched off.
bool GameManager::DrawingAllowed() {
    return Penwork::Drawable::Instance && Penwork::Drawable::Instance->Can_Draw;
}

// --- Start-up --------------------------------------------------------------------------------

void GameManager::Awake() {
    engine::Engine& eng = GetEngine();
    engine::KeyValueStore* store = eng.Find<engine::KeyValueStore>();

    // Registered before the other steps, so that what they log during start-up already reaches
    // OnLog.
    logListener = engine::Log::AddListener(
        [this](engine::LogKind kind, const std::string& text) { OnLog(kind, text); });
    Step("log console");

    if (copyLogsBtn) {
        copyLogsBtn->onClick.Connect(*this, [this] { CopyLogs(); });
        Step("copy button");
    }

    // Without a store start-up still goes on: this block and the wallet are skipped, while the
    // controllers further down are brought up as usual.
    if (store) {
        SetSeasonEvent(*store, 0);
        Step("SeasonEvent = 0");
        if (tattooConfig()) KeepGroupsInRange(*store, *tattooConfig());
    } else {
        engine::Log::Error("GameManager: the engine has no key-value store; progress and the "
                           "wallet are not loaded");
    }

    // Set before the controllers are initialised, because they may look the hub up:
    // CompleteToastController::Init reads Instance to find the home overlay.
    Instance = this;
    Step("Instance");

    // Comes ahead of the controllers' Init calls, since those subscribe to GameEvents messages, as
    // CompleteToastController does.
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

    // The store was tested above for the season; it is tested again here because the wallet has to
    // wait for the steps in between.
    if (store) {
        wallet.Init(*store);
        Step("Wallet.Init");
    }

    if (tattooGunSkinController) {
        tattooGunSkinController->Init();
        Step("TattooGunSkinController.Init");
    }
    if (storeUpgrade) {
        storeUpgrade->LoadProgress();
        Step("StoreUpgradeController.LoadProgress");
    }

    // Without a data folder there is nowhere to keep drawings.
    if (eng.Find<engine::DataFolder>()) {
        returningCustomers->Init(eng);
        Step("ReturningCustomers.Init");
    }

    if (charactersConfig) {
        charactersConfig->Init();
        Step("CharactersConfig.Init");
    }

    if (warningPanel) {
        warningPanel->Init();
        Step("WarningPanel.Init");
    }

    if (adService) {
        adService->Init();
        Step("SDKInitializer.Init");
    }
    if (dayCompleteController) {
        dayCompleteController->Init();
        Step("DayCompletedViewController.Init");
    }
    if (giftBoxViewController) {
        giftBoxViewController->Init();
        Step("GiftBoxViewController.Init");
    }
    if (specialOfferViewController) {
        specialOfferViewController->Init();
        Step("SpecialOfferViewController.Init");
    }
    if (vipViewController) {
        vipViewController->Init();
        Step("VIPViewController.Init");
    }

    // The hub subscribes after the controllers, each subscription being tied to this object
    // through its first argument.
    GameEvents::Receive<GameEvents::CheckInterstitial>().Subscribe(
        *this, [this](const GameEvents::CheckInterstitial&) { CheckInterstitial(); });
    GameEvents::Receive<GameEvents::RewardedVideoWatched>().Subscribe(
        *this, [this](const GameEvents::RewardedVideoWatched& m) { OnRewardedVideoWatched(m); });
    // The result screen publishes this message when Play banks a level, just before
    // CheckInterstitial, so a level is counted once per banked result and not per attempt.
    GameEvents::Receive<GameEvents::BackFromDrwaing>().Subscribe(
        *this, [this](const GameEvents::BackFromDrwaing&) { ++levelsFinished; });
    Step("hub subscriptions");

    // The interstitial wait starts from zero at the end of start-up, so time spent in the steps
    // above is not counted.
    currentTime = 0;
    totalInterstitialWaitTime = static_cast<float>(interstitial_delay);
    Step("interstitial timer");

    if (sdkInitializer) {
        // The returned connection is handed to this component's own collection, because the
        // callback captures this and must not be left connected without an owner.
        connections().Add(sdkInitializer->AddRewardDone(
            [this](const std::string& unit, const std::string& label, int amount) {
                OnRewardGranted(unit, label, amount);
            }));
        Step("OnRewardDone");
    }
}
