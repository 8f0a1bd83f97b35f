/*
 * Simulates an ad SDK with timers instead of a network. InitializeSdk starts a countdown, Load
 * needs it finished, and Show needs a loaded unit and no other ad showing. Advance, run as a frame
 * service, moves initialisation, loads and the showing ad forward, while script-style calls such
 * as SetLoadMode and FinishShowingAd settle things at once. State is changed before the matching
 * event is raised, so handlers see the new state and can call back in.
 */
#include "engine/sdk/AdMediation.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

const char* LoadModeName(AdMediation::LoadMode mode) {
    switch (mode) {
        case AdMediation::LoadMode::Succeed: return "succeed";
        case AdMediation::LoadMode::Hold: return "hold";
        case AdMediation::LoadMode::Fail: return "fail";
    }
    return "succeed";
}

const char* ConsentName(ConsentDialogState state) {
    switch (state) {
        case ConsentDialogState::Unknown: return "unknown";
        case ConsentDialogState::Applies: return "applies";
        case ConsentDialogState::DoesNotApply: return "does not apply";
    }
    return "unknown";
}

}  // namespace

// These words go into both the log and the trace, so changing one changes what a trace reader must
// match.
const char* AdFormatName(AdFormat format) {
    return format == AdFormat::Interstitial ? "interstitial" : "rewarded";
}

// A second call returns the existing object and adds no second frame service, which would run the
// timers twice as fast. The service looks the object up each frame instead of keeping a pointer to
// it.
AdMediation& AdMediation::Install(Engine& engine) {
    if (AdMediation* existing = engine.Find<AdMediation>()) return *existing;
    engine.Set(std::make_unique<AdMediation>());
    engine.Get<AdMediation>().engine = &engine;
    engine.AddFrameService([&engine](double dt) {
        if (AdMediation* ads = engine.Find<AdMediation>()) ads->Advance(dt);
    });
    return engine.Get<AdMediation>();
}

void AdMediation::Note(const std::string& text) const { Log::Info("ads: " + text); }

// Does nothing without an engine or while tracing is off; the log lines from Note do not depend on
// either.
void AdMediation::Event(const char* format, const std::string& unit, const char* phase) const {
    if (engine && engine->tracing())
        engine->Trace("ad", {{"format", format}, {"unit", unit}, {"phase", phase}});
}

const char* AdMediation::PersonalisationText(bool personalised) {
    return personalised ? "personalised" : "not personalised";
}

// Affects ads shown from now on: a card already showing keeps the value it copied in Show.
void AdMediation::SetHasUserConsent(bool consent) {
    hasUserConsent = consent;
    Note(std::string("has-user-consent ") + (consent ? "true" : "false"));
    Event("consent", "", consent ? "given" : "withheld");
}

// Only starts the countdown. Even with a wait of zero, initialisation completes in a later
// Advance, never inside this call. Repeated calls are ignored and do not restart the wait.
void AdMediation::InitializeSdk() {
    if (initialized || initializing) return;
    if (sdkKey.empty()) {
        Log::Error("ads: no SDK key is set; the ad SDK stays uninitialised");
        return;
    }
    initializing = true;
    initializeLeft = initializeSeconds;
}

void AdMediation::CompleteInitialization() {
    if (initialized) return;
    initializing = false;
    // Set before the event, because Load refuses units until it is true and a handler may load its
    // first ads right there.
    initialized = true;
    Note(std::string("initialised; consent dialog ") + ConsentName(consentDialogState));
    Event("sdk", "", "initialised");
    OnSdkInitialized.Invoke();
}

// The format must match as well: a unit loaded as rewarded is not ready as an interstitial.
bool AdMediation::IsReady(AdFormat format, const std::string& adUnitId) const {
    auto it = units.find(adUnitId);
    return it != units.end() && it->second.format == format &&
           it->second.state == LoadState::Loaded;
}

bool AdMediation::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Interstitial, adUnitId);
}

bool AdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Rewarded, adUnitId);
}

void AdMediation::Load(AdFormat format, const std::string& adUnitId) {
    if (adUnitId.empty()) {
        Log::Error(std::string("ads: load of an ") + AdFormatName(format) +
                   " unit without an id ignored");
        return;
    }
    if (!initialized) {
        Log::Error("ads: load of " + adUnitId + " before the SDK initialised ignored");
        return;
    }
    Unit& unit = units[adUnitId];
    // A unit already loading or loaded is left alone, so asking again neither restarts its timer
    // nor raises another event. An idle unit may be loaded under a different format than before.
    if (unit.state != LoadState::Idle) return;
    unit.format = format;
    unit.state = LoadState::Loading;
    unit.loadLeft = loadSeconds;
    Event(format, adUnitId, "load");
}

// Ends a load either way. A failed unit is idle again before its event goes out, so a handler can
// retry with Load at once; the retry gets the full load time.
void AdMediation::FinishLoad(const std::string& adUnitId, Unit& unit, bool success) {
    if (success) {
        unit.state = LoadState::Loaded;
        Note(std::string(AdFormatName(unit.format)) + " " + adUnitId + " loaded");
        Event(unit.format, adUnitId, "loaded");
        if (unit.format == AdFormat::Interstitial) interstitialEvents.OnAdLoaded.Invoke(adUnitId);
        else rewardedEvents.OnAdLoaded.Invoke(adUnitId);
        return;
    }
    unit.state = LoadState::Idle;
    Note(std::string(AdFormatName(unit.format)) + " " + adUnitId + " failed to load");
    Event(unit.format, adUnitId, "load-failed");
    if (unit.format == AdFormat::Interstitial)
        interstitialEvents.OnAdLoadFailed.Invoke(adUnitId, noFillError);
    else
        rewardedEvents.OnAdLoadFailed.Invoke(adUnitId, noFillError);
}

void AdMediation::Show(AdFormat format, const std::string& adUnitId) {
    auto it = units.find(adUnitId);
    // Another ad on screen makes this one fail to display, but leaves its unit loaded for a later
    // try.
    bool loaded = !showing && IsReady(format, adUnitId);
    // A one-time forced failure, used up only by a show that would have succeeded. It also costs
    // the unit its load.
    if (loaded && failNextDisplay[Index(format)]) {
        failNextDisplay[Index(format)] = false;
        it->second.state = LoadState::Idle;
        loaded = false;
    }
    if (!loaded) {
        DisplayFailed(format, adUnitId);
        return;
    }
    // Showing uses up the load. The unit can be loaded again while this ad is still on screen.
    it->second.state = LoadState::Idle;
    ShowingAd card;
    card.format = format;
    card.adUnitId = adUnitId;
    card.secondsLeft = format == AdFormat::Interstitial ? interstitialSeconds : rewardedSeconds;
    // A rewarded ad may be closed from the start, giving up the reward; an interstitial must first
    // run its countdown, unless that is zero.
    card.closeAllowed = format == AdFormat::Rewarded || card.secondsLeft <= 0;
    card.personalised = hasUserConsent;
    showing = card;
    Note(std::string(AdFormatName(format)) + " " + adUnitId + " shows, " +
         PersonalisationText(card.personalised));
    Event(format, adUnitId, "shown");
    if (format == AdFormat::Rewarded) rewardedEvents.OnAdDisplayed.Invoke(adUnitId);
}

void AdMediation::DisplayFailed(AdFormat format, const std::string& adUnitId) {
    Note(std::string(AdFormatName(format)) + " " + adUnitId + " failed to display");
    Event(format, adUnitId, "display-failed");
    if (format == AdFormat::Interstitial)
        interstitialEvents.OnAdDisplayFailed.Invoke(adUnitId, displayError);
    else
        rewardedEvents.OnAdDisplayFailed.Invoke(adUnitId, displayError);
}

// Needs a showing ad. The flag is set before the event so that the reward is not granted again
// when the ad is later finished.
void AdMediation::GrantReward() {
    showing->rewardGranted = true;
    showing->closeAllowed = true;
    // Copied so that the id passed to handlers does not depend on the card staying in place.
    std::string id = showing->adUnitId;
    Note("rewarded " + id + " granted its reward");
    Event(AdFormat::Rewarded, id, "reward");
    rewardedEvents.OnAdReceivedReward.Invoke(id, reward);
}

// Needs a showing ad. The card is copied and cleared before the hidden event, so a handler can
// show the next ad straight away without being refused.
void AdMediation::Hide() {
    ShowingAd card = *showing;
    showing.reset();
    Note(std::string(AdFormatName(card.format)) + " " + card.adUnitId + " closed");
    Event(card.format, card.adUnitId, "closed");
    if (card.format == AdFormat::Interstitial) interstitialEvents.OnAdHidden.Invoke(card.adUnitId);
    else rewardedEvents.OnAdHidden.Invoke(card.adUnitId);
}

// Returns false, changing nothing, when no ad shows or its close is not yet allowed.
bool AdMediation::CloseShowingAd() {
    if (!showing || !showing->closeAllowed) return false;
    Hide();
    return true;
}

// A click leaves the ad on screen and its countdown running. Only rewarded ads have a click event;
// for an interstitial the log and trace are the sole record.
void AdMediation::ClickShowingAd() {
    if (!showing) return;
    Note(std::string(AdFormatName(showing->format)) + " " + showing->adUnitId + " clicked");
    Event(showing->format, showing->adUnitId, "clicked");
    if (showing->format == AdFormat::Rewarded) rewardedEvents.OnAdClicked.Invoke(showing->adUnitId);
}

// Ends the ad without waiting for its countdown. A reward still owed comes before the hidden
// event, so a listener knows the outcome by the time the ad closes.
bool AdMediation::FinishShowingAd() {
    if (!showing) return false;
    if (showing->format == AdFormat::Rewarded && !showing->rewardGranted) GrantReward();
    Hide();
    return true;
}

// Closes a rewarded ad with no reward event. Once the reward is granted it is too late for that,
// and the call returns false.
bool AdMediation::CloseRewardedEarly() {
    if (!showing || showing->format != AdFormat::Rewarded || showing->rewardGranted) return false;
    Hide();
    return true;
}

void AdMediation::SetLoadMode(AdFormat format, LoadMode mode) {
    loadMode[Index(format)] = mode;
    // A change of mode settles the loads in flight, so a script sees its effect at once.
    std::vector<std::string> due;
    for (auto& [id, unit] : units) {
        if (unit.format != format) continue;
        // Holding takes back finished loads too. Such a unit waits as loading until the mode
        // changes, then succeeds or fails with the rest.
        if (mode == LoadMode::Hold && unit.state == LoadState::Loaded) {
            unit.state = LoadState::Loading;
            Note(std::string(AdFormatName(format)) + " " + id + " is no longer ready");
        } else if (mode != LoadMode::Hold && unit.state == LoadState::Loading) {
            due.push_back(id);
        }
    }
    // The time left does not matter: a load with 2 seconds to go finishes now.
    for (const auto& id : due) FinishLoad(id, units[id], mode == LoadMode::Succeed);
}

AdMediation::LoadMode AdMediation::GetLoadMode(AdFormat format) const {
    return loadMode[Index(format)];
}

void AdMediation::Shown(const char* format, AdView& view, bool visible) {
    // Only a change is an event: the results screen hides a hidden banner again.
    if (view.visible == visible) return;
    view.visible = visible;
    Event(format, view.adUnitId, visible ? "shown" : "hidden");
}

// There is one banner at a time: creating another replaces it, hidden and without a background
// colour. Its rectangle is in reference pixels, across the full width at the bottom.
void AdMediation::CreateBanner(const std::string& adUnitId) {
    if (adUnitId.empty()) {
        Log::Error("ads: banner without an id not created");
        return;
    }
    banner = AdView{adUnitId, false, Rect{0, 0, referenceWidth, bannerHeight}, {}};
    Event("banner", adUnitId, "created");
}

// A colour for an id other than the current banner's is ignored without a log line.
void AdMediation::SetBannerBackgroundColor(const std::string& adUnitId, const std::string& color) {
    if (banner && banner->adUnitId == adUnitId) banner->backgroundColor = color;
}

void AdMediation::ShowBanner(const std::string& adUnitId) {
    if (banner && banner->adUnitId == adUnitId) Shown("banner", *banner, true);
    else Log::Error("ads: banner " + adUnitId + " was not created; not shown");
}

// Throws for an unknown banner, where ShowBanner logs an error and HideMRec does nothing, so
// callers must create the banner first.
void AdMediation::HideBanner(const std::string& adUnitId) {
    if (!banner || banner->adUnitId != adUnitId)
        throw std::runtime_error("banner " + adUnitId + " was not created");
    Shown("banner", *banner, false);
}

void AdMediation::CreateMRec(const std::string& adUnitId) {
    if (adUnitId.empty()) {
        Log::Error("ads: medium rectangle without an id not created");
        return;
    }
    // Centres the rectangle: equal space is left on both sides of the reference width.
    float x = (referenceWidth - mrecWidth) / 2;
    mrec = AdView{adUnitId, false, Rect{x, 0, mrecWidth, mrecHeight}, {}};
    Event("mrec", adUnitId, "created");
}

void AdMediation::ShowMRec(const std::string& adUnitId) {
    if (mrec && mrec->adUnitId == adUnitId) Shown("mrec", *mrec, true);
    else Log::Error("ads: medium rectangle " + adUnitId + " was not created; not shown");
}

void AdMediation::HideMRec(const std::string& adUnitId) {
    if (mrec && mrec->adUnitId == adUnitId) Shown("mrec", *mrec, false);
}

void AdMediation::SetRemoteVariable(const std::string& key, const std::string& value) {
    remoteVariables[key] = value;
}

// Gives an empty string before initialisation, even for variables already set, and for unknown
// keys, so a caller cannot tell these cases from an empty value.
std::string AdMediation::GetVariable(const std::string& key) const {
    if (!initialized) return {};
    auto it = remoteVariables.find(key);
    return it == remoteVariables.end() ? std::string() : it->second;
}

// Writes the whole state as one log line. The SDK key appears only as set or not set, so its text
// stays out of the log.
void AdMediation::ShowMediationDebugger() const {
    std::ostringstream s;
    s << "mediation debugger: initialised " << (initialized ? "yes" : "no")
      << ", key " << (sdkKey.empty() ? "not set" : "set") << ", consent dialog "
      << ConsentName(consentDialogState) << ", user consent " << (hasUserConsent ? "yes" : "no")
      << ", verbose " << (verbose ? "on" : "off");
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded})
        s << "; " << AdFormatName(f) << " loads " << LoadModeName(loadMode[Index(f)]);
    for (const auto& [id, unit] : units) {
        const char* state = unit.state == LoadState::Loaded    ? "ready"
                            : unit.state == LoadState::Loading ? "loading"
                                                               : "idle";
        s << "; " << AdFormatName(unit.format) << " " << id << " " << state;
    }
    if (banner) s << "; banner " << banner->adUnitId << (banner->visible ? " shown" : " hidden");
    if (mrec) s << "; mrec " << mrec->adUnitId << (mrec->visible ? " shown" : " hidden");
    if (showing) s << "; showing " << AdFormatName(showing->format) << " " << showing->adUnitId;
    for (const auto& [key, value] : remoteVariables) s << "; " << key << "=" << value;
    Note(s.str());
}

// Initialisation goes first, so a load started by its event already counts this frame's time.
// Loads come next and the showing ad last, so an ad shown by a load handler also loses this frame
// from its countdown.
void AdMediation::Advance(double unscaledDt) {
    if (initializing) {
        initializeLeft -= unscaledDt;
        if (initializeLeft <= 0) CompleteInitialization();
    }
    std::vector<std::string> due;
    for (auto& [id, unit] : units) {
        // Hold stops the timer as well as the result: a load with 0.5 seconds left still has 0.5
        // when the hold ends in a way that keeps it loading.
        if (unit.state != LoadState::Loading || loadMode[Index(unit.format)] == LoadMode::Hold)
            continue;
        unit.loadLeft -= unscaledDt;
        if (unit.loadLeft <= 0) due.push_back(id);
    }
    for (const auto& id : due) {
        Unit& unit = units[id];
        // Checked again because a handler for an earlier unit may have changed the mode or this
        // unit's state.
        if (unit.state == LoadState::Loading)
            FinishLoad(id, unit, loadMode[Index(unit.format)] == LoadMode::Succeed);
    }
    // A countdown already at zero is finished, which keeps the step below from running again each
    // frame.
    if (!showing || showing->secondsLeft <= 0) return;
    showing->secondsLeft = static_cast<float>(showing->secondsLeft - unscaledDt);
    if (showing->secondsLeft > 0) return;
    // Clamped so the time left never reads negative: 0.01 seconds less a 0.02 step becomes 0, not
    // -0.01. The ad stays up after this; running out only allows the close or grants the reward.
    showing->secondsLeft = 0;
    if (showing->format == AdFormat::Interstitial) showing->closeAllowed = true;
    else if (!showing->rewardGranted) GrantReward();
}

}  // namespace engine
