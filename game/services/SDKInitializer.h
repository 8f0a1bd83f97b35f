#pragma once
// The one component between the game and the outside services: ad mediation, attribution,
// the social SDK's app events and the rating prompt, plus the vendor's cross-promotion view.
// Screens only ask it whether a rewarded or interstitial ad is ready and show one; everything
// else lives here: start-up order, loading and retrying, the outcome lists screens subscribe
// to, the camera shift for the banner, the remote A/B variables, the analytics sender with its
// experiment-group tag, the attribution milestones and the rating prompt.
//
// Init, in order: BackToHome and CharacterReset subscriptions, the social SDK, the ad SDK's
// initialised callback (AdSdkInitialized), attribution, the rating prompt.
//
// The outcome lists are static and multicast, called in subscription order:
//   OnRewardDone(adUnitId, reward)          a rewarded ad granted its reward
//   OnRewardFailed(adUnitId, errorCode)     a rewarded ad failed to display
//   OnInterstitialDone(adUnitId)            an interstitial was closed
//   OnInterstitialFailed(adUnitId, code)    an interstitial failed to display
// Screens connect their handlers into a bag of their own (one per screen) and hand that bag to
// ShowRewardedAd. A rewarded ad closed before its reward raises none of the lists; this
// component then puts the time scale back to 1 and the sound back on, so the game does not
// stay frozen and silent, and clears the showing screen's bag, so its handlers cannot pay out
// when a later video of another placement grants its reward.
//
// The ad unit ids and milestone tokens are static text fields filled from the build settings
// (the engine's BuildSettings service); an empty one switches off what needs it.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/BuildSettings.h"
#include "engine/sdk/RatingPrompt.h"
#include "game/base/IInterstitialService.h"

class AudioManager;

class SDKInitializer : public engine::Component, public IInterstitialService {
public:
    using RewardedDone = engine::Signal<const std::string&, const engine::AdReward&>;
    using AdFailed = engine::Signal<const std::string&, int>;
    using InterstitialDone = engine::Signal<const std::string&>;

    static inline RewardedDone OnRewardDone;
    static inline AdFailed OnRewardFailed;
    static inline InterstitialDone OnInterstitialDone;
    static inline AdFailed OnInterstitialFailed;

    // Build settings.
    static inline std::string mrecAdUnitId;
    static inline std::string bannerAdUnitId;
    static inline std::string interstitialAdUnitId;
    static inline std::string rewardedAdUnitId;
    static inline std::string level_achieved_1;
    static inline std::string level_achieved_5;
    static inline std::string level_achieved_10;
    static inline std::string level_achieved_15;
    static inline std::string upgrade_achieved_5;
    static inline std::string upgrade_achieved_10;
    static inline std::string watched_rewarded_5;
    static inline std::string watched_rewarded_10;
    static inline std::string attributionAppToken;
    static inline std::string storeAddressIos;
    static inline std::string storeAddressAndroid;
    static void ApplyBuildSettings(const engine::BuildSettings& settings);

    static constexpr engine::Vec3 bannerCameraPosition{0, -0.87f, -27.99f};
    static constexpr engine::Vec3 noBannerCameraPosition{0, -0.24f, -27.99f};
    static constexpr float interstitialRetrySeconds = 3;
    static constexpr float rewardedRetrySeconds = 3;

    bool blockShowPromo = false;
    // Reserved for the consent state; nothing sets or reads them.
    bool analyticsCon = false;
    bool advertisingCon = false;
    // Brought back after a rewarded ad closed before its reward; found in the scene when unset.
    AudioManager* audioManager = nullptr;
    // The rating prompt's platform: the iOS texts and store page, or everyone else's.
    bool iosPlatform = false;

    void Init();

    void SendAnalyticsEvent(const std::string& evntName, engine::AnalyticsParams parameters,
                            bool sendExperimentGroup);
    void SendAttributionLevelUpEvent(int level);
    void SendAttributionUpgradeEvent(int count);
    void SendAttributionWatchedRewarded(int count) override;

    void ShowBannerAds();
    void HideBannerAds(bool moveCamera);
    void ShowMRec();
    void HideMRec();
    void ShowCrossPromo();
    void HideCrossPromo();
    void ShowRatingPrompt();
    void ForceShowRatingPrompt();
    void ClearRate();
    void LoadInterstitial();
    void LoadRewardedAd();

    // What screens ask of the ad SDK, for the two full-screen units.
    bool IsRewardedAdReady() const;
    // placementHandlers: the bag that holds the asking screen's OnRewardDone and OnRewardFailed
    // handlers; cleared here if the ad closes before its reward.
    void ShowRewardedAd(engine::Connections& placementHandlers);
    bool IsInterstitialReady() override;
    void ShowInterstitial() override;

    // The hub's view of the outcome lists.
    engine::Connection AddInterstitialDone(IInterstitialService::InterstitialDone handler) override;
    engine::Connection AddInterstitialFailed(
        IInterstitialService::InterstitialFailed handler) override;
    engine::Connection AddRewardDone(IInterstitialService::RewardDone handler) override;

    // Parsing of the remote variables: the whole text must be a number.
    static bool ParseInt(const std::string& text, int& value);
    static bool ParseFloat(const std::string& text, float& value);

    static const engine::RatingPromptTexts& DefaultRatingTexts(bool ios);

protected:
    void OnDestroy() override;

private:
    void InitializeAdSdk();
    void AdSdkInitialized();
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void ReadRemoteVariables();
    void InitializeAttribution();
    void InitRatingPrompt();
    void SocialInitCallback();
    void SendExperimentGroup();
    void OnRewardedHidden(const std::string& adUnitId);
    void RestorePlayAfterUnpaidAd();
    void PlaceCamera(engine::Vec3 position);
    void TrackMilestone(const std::string& token);
    bool AnalyticsAllowed() const;
    engine::AdMediation* Ads() const;

    // This component's handlers on the ad SDK's unit events, replaced at every initialisation.
    engine::Connections interstitialSdkHandlers{connections()};
    engine::Connections rewardedSdkHandlers{connections()};
    // Raised when a rewarded ad closes before its reward; the showing screen's bag listens and
    // clears itself (and with it this connection).
    engine::Signal<> closedWithoutReward;
    bool rewardPending = false;
    bool initialized = false;
};
