/*
 * Init copies the build settings into the static fields, then wires the game events, the social
 * SDK, the ad SDK, attribution and the rating prompt, each looked up in the engine and passed over
 * when absent. Full-screen ads then run as a loop: a close or a failure leads to the next load, so
 * a screen only has to check readiness and show. rewardPending, set on display and cleared by the
 * reward, tells a paid close from an unpaid one. Analytics events and attribution milestones check
 * the saved consent when they are sent, and one that is refused is dropped, not kept for later.
 */
#include "game/services/SDKInitializer.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/CrossPromo.h"
#include "engine/sdk/SocialSdk.h"
#include "game/base/AudioManager.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"

using engine::AdMediation;
using engine::AdReward;
using engine::Log;

// --- Build settings ---------------------------------------------------------------------

void SDKInitializer::ApplyBuildSettings(const engine::BuildSettings& s) {
    // These fields are static, so the values outlast this component, and a later Init writes over
    // every one of them.
    mrecAdUnitId = s.mrecAdUnitId;
    bannerAdUnitId = s.bannerAdUnitId;
    interstitialAdUnitId = s.interstitialAdUnitId;
    rewardedAdUnitId = s.rewardedAdUnitId;
    level_achieved_1 = s.EventToken("level_achieved_1");
    level_achieved_5 = s.EventToken("level_achieved_5");
    level_achieved_10 = s.EventToken("level_achieved_10");
    level_achieved_15 = s.EventToken("level_achieved_15");
    upgrade_achieved_5 = s.EventToken("upgrade_achieved_5");
    upgrade_achieved_10 = s.EventToken("upgrade_achieved_10");
    watched_rewarded_5 = s.EventToken("watched_rewarded_5");
    watched_rewarded_10 = s.EventToken("watched_rewarded_10");
    attributionAppToken = s.attributionAppToken;
    storeAddressIos = s.storeAddressIos;
    storeAddressAndroid = s.storeAddressAndroid;
}

// Looked up afresh on each call and null when no ad SDK is installed. Callers test the result,
// except those that run only once the SDK has been found.
AdMediation* SDKInitializer::Ads() const { return GetEngine().Find<AdMediation>(); }

// --- Start-up ---------------------------------------------------------------------------

void SDKInitializer::Init() {
    engine::Engine& eng = GetEngine();
    // This must come before InitializeAdSdk: an SDK that is already up creates and loads its ads
    // within that call and needs the unit ids by then. Without the service the fields keep what
    // they hold.
    if (auto* settings = eng.Find<engine::BuildSettings>()) ApplyBuildSettings(*settings);
    // The gate reads the saved consent at every record, so a change in the settings screen
    // holds from the next event on.
    if (auto* log = eng.Find<engine::AnalyticsLog>())
        log->consentGate = [this] { return AnalyticsAllowed(); };
    // Tells OnDestroy that the consent gate may be this component's and has to be replaced.
    initialized = true;

    GameEvents::Receive<GameEvents::BackToHome>().Subscribe(*this,
                                                            [this](const GameEvents::BackToHome&) {
                                                                // Cleared first, because ShowCrossPromo returns at
                                                                // once while the block is set.
                                                                blockShowPromo = false;
                                                                ShowCrossPromo();
                                                            });
    GameEvents::Receive<GameEvents::CharacterReset>().Subscribe(
        *this, [this](const GameEvents::CharacterReset&) {
            // The block outlasts this one hide: later calls to ShowCrossPromo do nothing until
            // BackToHome lifts it.
            blockShowPromo = true;
            HideCrossPromo();
        });
    if (auto* social = eng.Find<engine::SocialSdk>()) {
        // An SDK that is already up is only activated. The experiment group event goes out from
        // the callback, so only when this Init started the SDK.
        if (social->IsInitialized()) social->ActivateApp();
        else social->Init([this] { SocialInitCallback(); }, [](bool) {});
    } else {
        Log::Warning("SDKInitializer: no social SDK; app events are not logged");
    }
    InitializeAdSdk();
    InitializeAttribution();
    InitRatingPrompt();
}

void SDKInitializer::InitializeAdSdk() {
    AdMediation* ads = Ads();
    if (!ads) {
        Log::Warning("SDKInitializer: no ad SDK; ads are disabled");
        return;
    }
    // When the SDK is already up, its signal may have fired before this component existed, so the
    // set-up runs directly instead of waiting for it.
    if (ads->IsInitialized()) {
        AdSdkInitialized();
        return;
    }
    ads->OnSdkInitialized.Connect(*this, [this] { AdSdkInitialized(); });
}

void SDKInitializer::AdSdkInitialized() {
    // Dereferenced without a test because both ways here, the direct call and the SDK's own
    // signal, need the SDK to exist.
    AdMediation& ads = *Ads();
    ads.SetVerboseLogging(true);
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    // Read before AdsReady is published, so that its subscribers find the remote values already in
    // the hub.
    ReadRemoteVariables();
    PlaceCamera(bannerCameraPosition);
    GameEvents::Publish(GameEvents::AdsReady{});
}

void SDKInitializer::ReadRemoteVariables() {
    AdMediation& ads = *Ads();
    GameManager* hub = GameManager::Instance;
    // Without a hub the variables are not read, and nothing here tries again later.
    if (!hub) return;
    int abMrec = 0;
    // The hub's value changes only when the whole text parses, so a missing or malformed variable
    // leaves its default. Any non-zero number counts as group B in the log below: 2 is logged as
    // B, just like 1.
    if (ParseInt(ads.GetVariable("AB_MREC"), abMrec)) hub->AB_MREC = abMrec;
    float tipJar = 0;
    if (ParseFloat(ads.GetVariable("rv_tip_jar"), tipJar)) hub->RvTipJarCash = tipJar;
    Log::Info(std::string("AB_MREC status: ") + (hub->AB_MREC != 0 ? "B" : "A"));
}

bool SDKInitializer::ParseInt(const std::string& text, int& value) {
    // strtol would skip leading blanks by itself, so they are refused here. "12" gives 12, while "
    // 12", "12a" and an empty text fail and leave value untouched.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would make a good number
    // look bad.
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // The two overflow tests cover both widths of long. For "3000000000" a 32-bit long overflows
    // and sets errno, while a 64-bit long holds the number and the INT32_MAX comparison refuses
    // it.
    if (errno != 0 || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool SDKInitializer::ParseFloat(const std::string& text, float& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    float parsed = std::strtof(text.c_str(), &end);
    // strtof accepts "inf" and "nan" as complete numbers without an error, so only the isfinite
    // test keeps them out of the game's sums. "0.5" and "1e3" pass, as 0.5 and 1000.
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

void SDKInitializer::InitializeAttribution() {
    auto* attribution = GetEngine().Find<engine::Attribution>();
    if (!attribution) return;
    engine::AttributionConfig config;
    config.appToken = attributionAppToken;
    // The configuration with the app token goes in before Start.
    attribution->Configure(config);
    attribution->Start();
}

void SDKInitializer::InitRatingPrompt() {
    auto* prompt = GetEngine().Find<engine::RatingPrompt>();
    if (!prompt) return;
    prompt->conditions = engine::RatingPromptConditions{};
    prompt->storeAddress = iosPlatform ? storeAddressIos : storeAddressAndroid;
    prompt->debugLogging = false;
}

void SDKInitializer::SocialInitCallback() {
    auto* social = GetEngine().Find<engine::SocialSdk>();
    // The callback carries no result of its own, so the SDK's state decides whether start-up
    // worked.
    if (!social || !social->IsInitialized()) {
        Log::Error("SDKInitializer: the social SDK failed to initialise");
        return;
    }
    social->ActivateApp();
    AdMediation* ads = Ads();
    if (!ads) return;
    // The group is a remote variable of the ad SDK, so the event waits until that SDK is up,
    // whichever of the two finishes first.
    if (ads->IsInitialized()) SendExperimentGroup();
    else
        ads->OnSdkInitialized.Connect(*this, [this] { SendExperimentGroup(); });
}

void SDKInitializer::SendExperimentGroup() {
    engine::AnalyticsParams params;
    params["group_value"] = Ads()->GetVariable("experiment_group");
    // False, because the group is already in the parameters as group_value; true would add it a
    // second time under experiment_group.
    SendAnalyticsEvent("experiment_group", params, false);
}

// --- Interstitial and rewarded units ------------------------------------------------------

void SDKInitializer::InitializeInterstitialAds() {
    engine::InterstitialEvents& e = Ads()->interstitialEvents;
    engine::Connections& mine = interstitialSdkHandlers;
    // Dropping the earlier handlers keeps a repeated initialisation from connecting them twice,
    // which would load and report twice for each event.
    mine.Clear();
    e.OnAdLoaded.Connect(mine, [](const std::string&) {});
    e.OnAdLoadFailed.Connect(mine, [this](const std::string&, int) {
        // The routine gets the component as a parameter, not as a capture. Parameters are copied
        // into the coroutine's frame, while captures stay in the lambda object, which is gone
        // before the wait ends. Each failed load schedules one more try after 3 seconds, with no
        // limit and no growing delay.
        StartRoutine([](SDKInitializer* self) -> engine::Routine {
            co_await engine::WaitForSecondsRealtime{interstitialRetrySeconds};
            self->LoadInterstitial();
        }(this));
    });
    e.OnAdDisplayFailed.Connect(mine, [this](const std::string& id, int code) {
        // The next load is requested before the subscribers run, so it does not depend on what
        // they do.
        LoadInterstitial();
        OnInterstitialFailed.Invoke(id, code);
    });
    e.OnAdHidden.Connect(mine, [this](const std::string& id) {
        LoadInterstitial();
        OnInterstitialDone.Invoke(id);
    });
    LoadInterstitial();
}

void SDKInitializer::InitializeRewardedAds() {
    engine::RewardedEvents& e = Ads()->rewardedEvents;
    engine::Connections& mine = rewardedSdkHandlers;
    mine.Clear();
    e.OnAdLoaded.Connect(mine, [](const std::string&) {});
    e.OnAdLoadFailed.Connect(mine, [this](const std::string&, int) {
        // The component is passed as a parameter for the same reason as in the interstitial retry.
        StartRoutine([](SDKInitializer* self) -> engine::Routine {
            co_await engine::WaitForSecondsRealtime{rewardedRetrySeconds};
            self->LoadRewardedAd();
        }(this));
    });
    // Assume unpaid until the reward arrives; OnRewardedHidden reads this flag.
    e.OnAdDisplayed.Connect(mine, [this](const std::string&) { rewardPending = true; });
    e.OnAdDisplayFailed.Connect(mine, [this](const std::string& id, int code) {
        LoadRewardedAd();
        OnRewardFailed.Invoke(id, code);
    });
    e.OnAdClicked.Connect(mine, [](const std::string&) {});
    e.OnAdHidden.Connect(mine, [this](const std::string& id) { OnRewardedHidden(id); });
    e.OnAdReceivedReward.Connect(mine, [this](const std::string& id, const AdReward& reward) {
        // Cleared before the handlers run, so the close that follows is taken as paid and does not
        // reset time and sound.
        rewardPending = false;
        // What the reward grants and the count of rewards reach the disk together.
        auto* store = GetEngine().Find<engine::KeyValueStore>();
        engine::KeyValueStore::Transaction granted(store, "the reward of a rewarded video");
        // The handlers run before the count goes up: with 4 stored, a handler that reads it still
        // sees 4, and 5 is written afterwards.
        OnRewardDone.Invoke(id, reward);
        if (store)
            SaveKeys::RewardedAdsWatched.Write(*store, SaveKeys::RewardedAdsWatched.Read(*store) + 1);
    });
    LoadRewardedAd();
}

void SDKInitializer::OnRewardedHidden(const std::string&) {
    // Both kinds of close need a new video, so the load comes before the test for the reward.
    LoadRewardedAd();
    if (!rewardPending) return;
    rewardPending = false;
    RestorePlayAfterUnpaidAd();
}

// Neither outcome list fires for a rewarded ad closed before its reward, so the screen that
// froze time and muted for it would never undo that, and its handlers would stay on the lists
// to pay out on the next video, whoever asked for it. Undo both here; nothing is granted.
void SDKInitializer::RestorePlayAfterUnpaidAd() {
    GetEngine().time().timeScale = 1;
    // The scene search is only a fallback for an unset field, and its result is not kept.
    AudioManager* audio = audioManager ? audioManager : scene().FindFirst<AudioManager>();
    if (audio) audio->UnmuteFromAd();
    // Each bag registered through ShowRewardedAd clears itself here, which removes the screen's
    // outcome handlers without calling them.
    closedWithoutReward.Invoke();
    Log::Warning("rewarded ad closed before its reward: play and sound restored, nothing granted");
}

void SDKInitializer::LoadInterstitial() {
    // With no unit id nothing is requested, so no load failure comes back and the retry loop stays
    // at rest.
    if (interstitialAdUnitId.empty()) return;
    if (AdMediation* ads = Ads()) ads->LoadInterstitial(interstitialAdUnitId);
}

void SDKInitializer::LoadRewardedAd() {
    if (rewardedAdUnitId.empty()) return;
    if (AdMediation* ads = Ads()) ads->LoadRewardedAd(rewardedAdUnitId);
}

bool SDKInitializer::IsRewardedAdReady() const {
    AdMediation* ads = Ads();
    return ads && ads->IsRewardedAdReady(rewardedAdUnitId);
}

void SDKInitializer::ShowRewardedAd(engine::Connections& placementHandlers) {
    // The lambda keeps a plain pointer to the caller's bag, so the bag must stay at the same
    // address while the connection exists.
    engine::Connections* bag = &placementHandlers;
    // The connection lives in the bag it clears: an outcome that clears the bag first takes it
    // along, and a screen that goes takes it too.
    closedWithoutReward.Connect(placementHandlers, [bag] { bag->Clear(); });
    if (AdMediation* ads = Ads()) ads->ShowRewardedAd(rewardedAdUnitId);
}

bool SDKInitializer::IsInterstitialReady() {
    AdMediation* ads = Ads();
    return ads && ads->IsInterstitialReady(interstitialAdUnitId);
}

void SDKInitializer::ShowInterstitial() {
    if (AdMediation* ads = Ads()) ads->ShowInterstitial(interstitialAdUnitId);
}

// The interface's type is written in full because plain InterstitialDone means this class's own
// signal type here.
engine::Connection SDKInitializer::AddInterstitialDone(
    IInterstitialService::InterstitialDone handler) {
    return OnInterstitialDone.Connect(std::move(handler));
}

engine::Connection SDKInitializer::AddInterstitialFailed(
    IInterstitialService::InterstitialFailed handler) {
    return OnInterstitialFailed.Connect(std::move(handler));
}

engine::Connection SDKInitializer::AddRewardDone(IInterstitialService::RewardDone handler) {
    // Splits the ad SDK's reward into label and amount, so users of the interface do not need the
    // AdReward type.
    return OnRewardDone.Connect([handler](const std::string& id, const AdReward& reward) {
        handler(id, reward.label, reward.amount);
    });
}

// --- Banner, medium rectangle, cross-promotion ---------------------------------------------

void SDKInitializer::InitializeBannerAds() {
    AdMediation& ads = *Ads();
    // The banner is shown as soon as it is created, whereas the medium rectangle below is only
    // created and waits for ShowMRec.
    if (bannerAdUnitId.empty()) {
        Log::Warning("SDKInitializer: no banner ad unit id; the banner is disabled");
    } else {
        ads.CreateBanner(bannerAdUnitId);
        ads.SetBannerBackgroundColor(bannerAdUnitId, "black");
        ads.ShowBanner(bannerAdUnitId);
    }
    if (mrecAdUnitId.empty())
        Log::Warning("SDKInitializer: no medium rectangle ad unit id; it is disabled");
    else
        ads.CreateMRec(mrecAdUnitId);
}

void SDKInitializer::PlaceCamera(engine::Vec3 position) {
    // The position is absolute, not an offset, so repeated calls do not add up. The two presets
    // differ only in height: -0.87 with the banner and -0.24 without, a shift of 0.63.
    if (engine::Camera* camera = engine::Camera::Main(scene()))
        camera->transform().SetPosition(position);
}

void SDKInitializer::ShowBannerAds() {
    PlaceCamera(bannerCameraPosition);
    if (AdMediation* ads = Ads(); ads && !bannerAdUnitId.empty()) ads->ShowBanner(bannerAdUnitId);
}

void SDKInitializer::HideBannerAds(bool moveCamera) {
    // With moveCamera false the framing stays as it is, but the banner and the cross-promotion
    // card are still hidden.
    if (moveCamera) PlaceCamera(noBannerCameraPosition);
    HideCrossPromo();
    AdMediation* ads = Ads();
    if (!ads) return;
    try {
        ads->HideBanner(bannerAdUnitId);
    } catch (const std::exception& error) {
        Log::Error(std::string("CAUGHT EXCEPTION !!! = ") + error.what());
    }
}

void SDKInitializer::ShowMRec() {
    if (AdMediation* ads = Ads(); ads && !mrecAdUnitId.empty()) ads->ShowMRec(mrecAdUnitId);
}

void SDKInitializer::HideMRec() {
    if (AdMediation* ads = Ads(); ads && !mrecAdUnitId.empty()) ads->HideMRec(mrecAdUnitId);
}

void SDKInitializer::ShowCrossPromo() {
    if (blockShowPromo) return;
    auto* promo = GetEngine().Find<engine::CrossPromo>();
    // High on the back wall between the settings button and the star counter, where no
    // screen that shows the card has a control (START and Retry sit far below, the special
    // offer at the left edge) and above the head of the customer who reacts to their tattoo
    // as they leave, whose emoji a lower card hid. Small, since the furnished wall has no
    // bare patch: it covers one poster.
    if (promo && promo->IsInitialized()) promo->Show(44, 12.5f, 22, 22, -7);
}

void SDKInitializer::HideCrossPromo() {
    auto* promo = GetEngine().Find<engine::CrossPromo>();
    if (promo && promo->IsInitialized()) promo->Hide();
}

// --- Analytics, attribution, rating prompt -------------------------------------------------

bool SDKInitializer::AnalyticsAllowed() const {
    auto* store = GetEngine().Find<engine::KeyValueStore>();
    // A missing store counts as a refusal. The value is read on each call, so a withdrawn consent
    // takes effect with the next event.
    return store && SaveKeys::AnalyticsConsent.Read(*store) != 0;
}

void SDKInitializer::SendAnalyticsEvent(const std::string& evntName,
                                        engine::AnalyticsParams parameters,
                                        bool sendExperimentGroup) {
    if (!AnalyticsAllowed()) return;
    if (sendExperimentGroup) {
        AdMediation* ads = Ads();
        // The parameters were passed by value, so the tag does not reach the caller's own set.
        // Without an ad SDK the key is still sent, with an empty text.
        parameters["experiment_group"] = ads ? ads->GetVariable("experiment_group") : "";
    }
    if (auto* social = GetEngine().Find<engine::SocialSdk>())
        social->LogAppEvent(evntName, std::nullopt, parameters);
}

void SDKInitializer::TrackMilestone(const std::string& token) {
    if (!AnalyticsAllowed()) return;
    if (auto* attribution = GetEngine().Find<engine::Attribution>()) attribution->TrackEvent(token);
}

void SDKInitializer::SendAttributionLevelUpEvent(int level) {
    // Only exact levels count: 5 sends its token and 6 sends nothing. A caller that jumps from 4
    // to 6 misses the milestone, and one that reports 5 twice sends it twice, since nothing is
    // remembered here.
    switch (level) {
        case 1: TrackMilestone(level_achieved_1); break;
        case 5: TrackMilestone(level_achieved_5); break;
        case 10: TrackMilestone(level_achieved_10); break;
        case 15: TrackMilestone(level_achieved_15); break;
        default: break;
    }
}

void SDKInitializer::SendAttributionUpgradeEvent(int count) {
    // Matches exact counts, like the levels above, so the caller must report the count at each
    // step.
    if (count == 5) TrackMilestone(upgrade_achieved_5);
    else if (count == 10) TrackMilestone(upgrade_achieved_10);
}

void SDKInitializer::SendAttributionWatchedRewarded(int count) {
    if (count == 5) TrackMilestone(watched_rewarded_5);
    else if (count == 10) TrackMilestone(watched_rewarded_10);
}

const engine::RatingPromptTexts& SDKInitializer::DefaultRatingTexts(bool ios) {
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid.
    static const engine::RatingPromptTexts iosTexts{
        "Title", "Tap a star to rate it on the App Store", "Submit", "Cancel"};
    static const engine::RatingPromptTexts otherTexts{
        "Enjoying VELLUM ROW. ?", "Take a moment and leave your feedback!", "Rate Us", "Not now"};
    return ios ? iosTexts : otherTexts;
}

void SDKInitializer::ShowRatingPrompt() {
    if (auto* prompt = GetEngine().Find<engine::RatingPrompt>())
        prompt->Show(DefaultRatingTexts(iosPlatform));
}

void SDKInitializer::ForceShowRatingPrompt() {
    // Uses fixed texts on every platform instead of those from DefaultRatingTexts.
    if (auto* prompt = GetEngine().Find<engine::RatingPrompt>())
        prompt->ForceShow({"Test title", "Rate this awesome game dood!", "Dood!!!", "Dood..."});
}

void SDKInitializer::ClearRate() {
    if (auto* prompt = GetEngine().Find<engine::RatingPrompt>()) prompt->ClearStatistics();
}

// --- Teardown ------------------------------------------------------------------------------

// The SDK outlives the scene; this component's handlers on it are gone with its connections,
// and the consent gate it lent the analytics log must not point at it either.
void SDKInitializer::OnDestroy() {
    // If Init never ran, the gate on the log was set by someone else and must be left alone.
    if (!initialized) return;
    if (auto* log = GetEngine().Find<engine::AnalyticsLog>()) {
        engine::Engine* eng = &GetEngine();
        // Replaced rather than emptied, so the saved consent still decides once this component is
        // gone. The lambda holds the engine, not this, and applies the same rule as
        // AnalyticsAllowed; a change to one belongs in the other too.
        log->consentGate = [eng] {
            auto* store = eng->Find<engine::KeyValueStore>();
            return store && SaveKeys::AnalyticsConsent.Read(*store) != 0;
        };
    }
}
