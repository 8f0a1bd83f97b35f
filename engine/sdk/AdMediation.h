#pragma once
// The stand-in for the ad-mediation SDK. No ad network is reachable, so this class plays one:
// it initialises a short real-time delay after it is asked to, loads interstitial and rewarded
// units (after a delay, or failing), shows a full-screen card with a countdown that the front
// end draws, and answers with the SDK's callbacks. Banner and medium rectangle are strips the
// front end draws in their reserved space. Remote variables are a map the program fills.
//
// Everything advances in real time through Advance (the engine calls it once a frame), because
// the game stops its own clock while a full-screen ad shows.
//
// Scripts steer it (see AdScriptCommands.h): make loads succeed, hold or fail, make the next
// show fail, end the card with or without its reward.
//
// Every step of a unit is written to the engine's trace as {"type":"ad","format","unit",
// "phase"}, so tests follow the ads by event rather than by log wording:
//   interstitial, rewarded: load, loaded, load-failed, shown, display-failed, clicked,
//                           reward (rewarded only), closed
//   banner, mrec:           created, shown, hidden
//   sdk (unit ""):          initialised
//   consent (unit ""):      given, withheld (the has-user-consent flag the game set)
#include <map>
#include <optional>
#include <string>

#include "engine/math/Rect.h"
#include "engine/core/Signal.h"

namespace engine {

class Engine;

enum class AdFormat { Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);

// Whether the consent dialog applies to this player, as the SDK reports it once initialised.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

// The reward record of a rewarded unit. No handler of the game reads it.
struct AdReward {
    std::string label = "coins";
    int amount = 1;
};

struct InterstitialEvents {
    Signal<const std::string&> OnAdLoaded;
    Signal<const std::string&, int> OnAdLoadFailed;
    Signal<const std::string&, int> OnAdDisplayFailed;
    Signal<const std::string&> OnAdHidden;
};

struct RewardedEvents {
    Signal<const std::string&> OnAdLoaded;
    Signal<const std::string&, int> OnAdLoadFailed;
    Signal<const std::string&> OnAdDisplayed;
    Signal<const std::string&, int> OnAdDisplayFailed;
    Signal<const std::string&> OnAdClicked;
    Signal<const std::string&> OnAdHidden;
    Signal<const std::string&, const AdReward&> OnAdReceivedReward;
};

class AdMediation {
public:
    // Error codes of the callbacks.
    static constexpr int noFillError = 204;
    static constexpr int displayError = -23;
    // The reserved strips, in the 1125 x 2436 reference space, bottom centre.
    static constexpr float bannerHeight = 180;
    static constexpr float mrecWidth = 750;
    static constexpr float mrecHeight = 625;
    static constexpr float referenceWidth = 1125;

    // How the next loads of a format end.
    enum class LoadMode { Succeed, Hold, Fail };

    // The full-screen card the front end draws: "Sample ad", the seconds left, a close button.
    struct ShowingAd {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        float secondsLeft = 0;
        bool rewardGranted = false;
        // An interstitial can be closed once its countdown ran out; a rewarded ad at any
        // moment, forfeiting its reward when closed before the countdown ends.
        bool closeAllowed = false;
        // Whether the player allowed personalised ads when the card was asked for.
        bool personalised = false;
    };

    // A banner or medium rectangle: created at the bottom centre, shown or hidden.
    struct AdView {
        std::string adUnitId;
        bool visible = false;
        Rect area;
        std::string backgroundColor;
    };

    // Creates the stand-in as an engine service and has the engine advance it every frame.
    static AdMediation& Install(Engine& engine);

    // Tunables, in real seconds.
    float initializeSeconds = 1.0f;
    float loadSeconds = 0.5f;
    float interstitialSeconds = 5.0f;
    float rewardedSeconds = 10.0f;

    // --- Initialisation
    void SetSdkKey(const std::string& key) { sdkKey = key; }
    const std::string& GetSdkKey() const { return sdkKey; }
    // Starts the initialisation; OnSdkInitialized follows initializeSeconds later. Without a
    // key it logs one line and never initialises.
    void InitializeSdk();
    // Finishes a pending or not yet asked-for initialisation at once (the script's `ads init`).
    void CompleteInitialization();
    bool IsInitialized() const { return initialized; }
    Signal<> OnSdkInitialized;
    // Reported once initialised; settable before, as the command line does.
    ConsentDialogState consentDialogState = ConsentDialogState::Applies;
    // The consent flow's answer. Until it is told, the SDK has no consent and serves ads
    // that are not personalised; every sample ad says which kind it is.
    void SetHasUserConsent(bool consent);
    bool HasUserConsent() const { return hasUserConsent; }
    // "personalised" or "not personalised", as the sample ads say it.
    static const char* PersonalisationText(bool personalised);
    void SetVerboseLogging(bool on) { verbose = on; }
    bool IsVerboseLoggingEnabled() const { return verbose; }

    // --- Interstitial and rewarded units
    InterstitialEvents interstitialEvents;
    RewardedEvents rewardedEvents;
    void LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::Interstitial, adUnitId); }
    void LoadRewardedAd(const std::string& adUnitId) { Load(AdFormat::Rewarded, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const;
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId) { Show(AdFormat::Interstitial, adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId) { Show(AdFormat::Rewarded, adUnitId); }

    // The card on screen, if any.
    const std::optional<ShowingAd>& Showing() const { return showing; }
    // The card's close button. False when nothing shows or closing is not allowed yet.
    bool CloseShowingAd();
    // A tap on the card.
    void ClickShowingAd();

    // --- Script controls
    void SetLoadMode(AdFormat format, LoadMode mode);
    LoadMode GetLoadMode(AdFormat format) const;
    // The next show of that format fails to display.
    void FailNextDisplay(AdFormat format) { failNextDisplay[Index(format)] = true; }
    // Ends the card now: a rewarded one grants its reward first. False when nothing shows.
    bool FinishShowingAd();
    // Closes a rewarded card before its reward. False unless an unrewarded one shows.
    bool CloseRewardedEarly();

    // --- Banner and medium rectangle
    void CreateBanner(const std::string& adUnitId);
    void SetBannerBackgroundColor(const std::string& adUnitId, const std::string& color);
    void ShowBanner(const std::string& adUnitId);
    // Throws std::runtime_error for a banner that was never created, as the SDK does.
    void HideBanner(const std::string& adUnitId);
    void CreateMRec(const std::string& adUnitId);
    void ShowMRec(const std::string& adUnitId);
    void HideMRec(const std::string& adUnitId);
    const std::optional<AdView>& Banner() const { return banner; }
    const std::optional<AdView>& MRec() const { return mrec; }

    // --- Remote variables (the program fills them from --remote KEY=VALUE)
    void SetRemoteVariable(const std::string& key, const std::string& value);
    // The variable's text; empty when absent or before initialisation.
    std::string GetVariable(const std::string& key) const;

    // Writes the stand-in's whole state to the log.
    void ShowMediationDebugger() const;

    // Advances delays, loads and the card's countdown by real seconds.
    void Advance(double unscaledDt);

private:
    enum class LoadState { Idle, Loading, Loaded };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        LoadState state = LoadState::Idle;
        double loadLeft = 0;
    };
    static int Index(AdFormat format) { return format == AdFormat::Interstitial ? 0 : 1; }

    void Load(AdFormat format, const std::string& adUnitId);
    void Show(AdFormat format, const std::string& adUnitId);
    void FinishLoad(const std::string& adUnitId, Unit& unit, bool success);
    void DisplayFailed(AdFormat format, const std::string& adUnitId);
    void GrantReward();
    void Hide();
    void Shown(const char* format, AdView& view, bool visible);
    bool IsReady(AdFormat format, const std::string& adUnitId) const;
    void Note(const std::string& text) const;

    // Writes the {"type":"ad"} trace event; nothing without an engine that traces.
    void Event(const char* format, const std::string& unit, const char* phase) const;
    void Event(AdFormat format, const std::string& unit, const char* phase) const {
        Event(AdFormatName(format), unit, phase);
    }

    Engine* engine = nullptr;
    std::string sdkKey;
    bool initializing = false;
    bool initialized = false;
    double initializeLeft = 0;
    bool hasUserConsent = false;
    bool verbose = false;
    std::map<std::string, Unit> units;
    LoadMode loadMode[2] = {LoadMode::Succeed, LoadMode::Succeed};
    bool failNextDisplay[2] = {false, false};
    std::optional<ShowingAd> showing;
    std::optional<AdView> banner;
    std::optional<AdView> mrec;
    std::map<std::string, std::string> remoteVariables;
    AdReward reward;
};

}  // namespace engine
