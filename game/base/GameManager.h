#pragma once
// The hub of the game scene. Created first in "Game"; when created (Awake) it brings the game
// up in a fixed order:
//    1 log callback into the console      2 copy action on copyLogsBtn
//    3 SeasonEvent = 0                    4 Instance = this
//    5 GameEvents.Init                    6..18 each controller's start-up, in the hub's order
//   19 own subscriptions                 20 interstitial timer      21 reward-granted handler
// Subscription order is delivery order, so the controllers started here hear every message
// before the hub's own handlers, and all of these before the components that start themselves
// when the scene starts. Each step is also written to the trace as {"type":"startup","step"}.
//
// Interstitial pacing: CheckInterstitial may show one when more than totalInterstitialWaitTime
// seconds of game time have passed since the last reset, more than min_level_to_show_ad levels
// were finished since the scene started, and the ad service has one ready. Timer resets:
//   scene start, interstitial shown      currentTime 0, wait interstitial_delay
//   RewardedVideoWatched message         currentTime 0, wait inter_rv_delay
//   a reward granted by the ad service   currentTime 0, wait unchanged
//
// The statics of the first block live for the process and survive a restart of the scene; the
// shared progress (SeasonEvent, CurrentGroup, CurrentLevel) lives only in the store.
//
// This header is the hub's face for the subsystems: every controller it refers to is only
// declared here, so a controller that reaches GameManager::Instance includes no other
// subsystem's controller. The start-up, which knows every controller, is in
// game/hub/GameManagerStartUp.cpp, above them.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameEvents.h"
#include "game/base/IInterstitialService.h"
#include "game/base/LogConsole.h"
#include "game/base/Wallet.h"

namespace engine {
class ParticleSystem;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace engine

class AudioManager;
class CharacterManager;
class CharactersConfig;
class CompleteToastController;
class CompletitionChecker;
class DrawViewController;
class MainOverlayController;
class MainOverlayView;
class ReturningCustomers;
class TattooConfig;
class TattooGunSkinConfig;
class TattooGunSkinController;
class TattooRequestConfig;
class WarningPanel;
class DayCompletedViewController;
class GiftBoxViewController;
class SpecialOfferViewController;
class TattooBookController;
class StoreUpgradeController;
class VIPViewController;

class SDKInitializer;

class GameManager : public engine::Component {
public:
    GameManager();
    ~GameManager() override;

    // --- Process-wide state --------------------------------------------------------------
    // Developer switch: while true the log console panel shows. Nothing in the game sets it.
    static inline bool showLogs = false;
    // A tattoo-book replay is pending: the next customer gets SelectedLevel of SelectedGroup.
    static inline bool doChange = false;
    static inline int SelectedLevel = -1;
    static inline int SelectedGroup = -1;
    // -1 for a regular level.
    static inline int SpecialLevel = -1;
    // The hub of the running game scene; none before its start-up and after it is destroyed.
    static inline GameManager* Instance = nullptr;
    // The running hub's ad service; null without a hub or before the service is set.
    static SDKInitializer* AdService() { return Instance ? Instance->adService : nullptr; }

    // Shared progress, read and written straight through the store. CurrentGroup and
    // CurrentLevel look at SeasonEvent on every access: regular and seasonal progress are two
    // independent pairs of keys.
    static int SeasonEvent(const engine::KeyValueStore& store);
    static void SetSeasonEvent(engine::KeyValueStore& store, int value);
    static int CurrentGroup(const engine::KeyValueStore& store);
    static void SetCurrentGroup(engine::KeyValueStore& store, int value);
    // Brings a saved "CurGroup" or "CurSeasonGroup" outside the catalogue's groups (a damaged
    // save, a later build with fewer groups) back to the nearest group, with one log line each.
    static void KeepGroupsInRange(engine::KeyValueStore& store, const TattooConfig& config);
    static int CurrentLevel(const engine::KeyValueStore& store);
    static void SetCurrentLevel(engine::KeyValueStore& store, int value);

    // --- Settings and scene references ---------------------------------------------------
    int tattoosPerDay = 4;
    int giftBoxDay = 2;
    int VIPReward = 400;
    Wallet wallet;
    CharactersConfig* charactersConfig = nullptr;
    TattooGunSkinConfig* tattooGunSkinConfig = nullptr;
    CompletitionChecker* completitionChecker = nullptr;
    CompleteToastController* completeToastController = nullptr;
    AudioManager* audioManager = nullptr;
    engine::ParticleSystem* heartVfx = nullptr;
    engine::ParticleSystem* otherVfx = nullptr;
    // The ad and analytics service, as far as the hub uses it.
    IInterstitialService* sdkInitializer = nullptr;
    // The same ad service, for its start-up step.
    SDKInitializer* adService = nullptr;
    TattooRequestConfig* tattooRequestConfig = nullptr;
    TattooConfig* tattooConfigA = nullptr;
    engine::GameObject* logHolder = nullptr;
    engine::ui::Label* gameLogs = nullptr;
    engine::ui::Button* copyLogsBtn = nullptr;
    // The home overlay; its view's currency label is the studio's cash label.
    MainOverlayController* mainOverlayController = nullptr;
    // The studio floor's customer flow.
    CharacterManager* characterManager = nullptr;
    // The drawing screen; the canvas calls its tutorial steps.
    DrawViewController* drawViewController = nullptr;
    // The studio's consent reminder.
    WarningPanel* warningPanel = nullptr;
    // The store of finished drawings; a plain object the hub owns and starts up. Never null.
    std::unique_ptr<ReturningCustomers> returningCustomers;
    // The owned and equipped gun skins.
    TattooGunSkinController* tattooGunSkinController = nullptr;
    // The day end with its tip jar, and the three offers.
    DayCompletedViewController* dayCompleteController = nullptr;
    GiftBoxViewController* giftBoxViewController = nullptr;
    SpecialOfferViewController* specialOfferViewController = nullptr;
    VIPViewController* vipViewController = nullptr;
    // The tattoo book; it starts itself when the scene starts and sets this then.
    TattooBookController* tattooBookController = nullptr;
    // The studio's store upgrades.
    StoreUpgradeController* storeUpgrade = nullptr;

    TattooConfig* tattooConfig() const { return tattooConfigA; }
    // The home overlay's view; none before the overlay is wired.
    MainOverlayView* HomeOverlayView() const;
    // The label a view shows the studio's cash in; none for no view.
    static engine::ui::Label* CurrencyLabel(const MainOverlayView* view);

    // The store upgrades, for the subsystems below them; without them there is nothing to
    // refresh and no upgrade to afford.
    void UpdateUpgradeNotification();
    void ShowUpgradeWindow();
    bool UpgradeAvailable(long long money) const;
    void CheckForUpgradeOB();

    // --- Interstitial pacing -------------------------------------------------------------
    float currentTime = 0;
    float totalInterstitialWaitTime = 0;
    int levelsFinished = 0;
    int interstitial_delay = 15;
    int inter_rv_delay = 0;
    int min_level_to_show_ad = 0;
    float RvTipJarCash = 5;
    int AB_MREC = 1;

    // Saves the wallet, then shows an interstitial if the pacing rule allows it.
    void CheckInterstitial();
    void OnRewardedVideoWatched(const GameEvents::RewardedVideoWatched& message);
    // The ad service's reward-granted notification, for every rewarded video.
    void OnRewardGranted(const std::string& adUnitId, const std::string& rewardLabel,
                         int amount);
    void OnInterstitialDone(const std::string& adUnitId);
    void OnInterstitialFailed(const std::string& adUnitId, int errorCode);
    // Takes both interstitial completion handlers out of the ad service's lists.
    void RemoveSubscriptions();
    bool interstitialShowing() const { return showing; }

    // Lets the gun paint or not, when a canvas exists (the settings screen stops drawing while
    // it is open).
    static void AllowDrawing(bool value);
    // Whether the gun may paint; false without a canvas.
    static bool DrawingAllowed();

    // The light haptic, for the scene's buttons to call.
    void UIHaptic();

    // --- Log console ---------------------------------------------------------------------
    const LogConsole& console() const { return logConsole; }
    // Puts the whole console text on the clipboard (the copy button's action).
    void CopyLogs();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Step(const char* name);
    void OnLog(engine::LogKind kind, const std::string& text);
    void EndInterstitial();

    LogConsole logConsole;
    int logListener = 0;
    bool showing = false;
    // The two completion handlers of the interstitial now showing.
    engine::Connections interstitialHandlers{connections()};
};
