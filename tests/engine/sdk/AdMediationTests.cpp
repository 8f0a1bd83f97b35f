/*
 * Exercises the ad mediation on a clock the tests move by hand, so delays and countdowns pass
 * without waiting. A unit goes from loading to ready to showing, and once shown it has to be
 * loaded again. The Ads fixture starts out initialised and turns callbacks into words, so a test
 * can compare a whole sequence of events, order included. Tests of what happens before
 * initialisation build a bare AdMediation, because the fixture is already past that point.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdTestUnits.h"

using namespace engine;

namespace {

using adtest::inter;
using adtest::rewarded;

// The stand-in, initialised, with every callback written down as one word each.
struct Ads {
    // Members are destroyed in reverse order: the connections go first, then the list the
    // callbacks write to, then the ads. The callbacks capture this, so an Ads object has to stay
    // where it was built.
    AdMediation ads;
    std::vector<std::string> heard;
    Connections handlers;

    Ads() {
        Log::SetEcho(false);
        // The key has to come before InitializeSdk takes effect; without one, no amount of time
        // completes the initialisation.
        ads.SetSdkKey("key");
        ads.InitializeSdk();
        ads.Advance(ads.initializeSeconds);
        // The prefix i- or r- gives the format. A successful interstitial show writes no word, so
        // its sequences begin with the next event, while a rewarded show writes r-displayed.
        auto& i = ads.interstitialEvents;
        i.OnAdLoaded.Connect(handlers, [this](const std::string&) { heard.push_back("i-loaded"); });
        i.OnAdLoadFailed.Connect(
            handlers, [this](const std::string&, int) { heard.push_back("i-loadfail"); });
        i.OnAdDisplayFailed.Connect(
            handlers, [this](const std::string&, int) { heard.push_back("i-dispfail"); });
        i.OnAdHidden.Connect(handlers, [this](const std::string&) { heard.push_back("i-hidden"); });
        auto& r = ads.rewardedEvents;
        r.OnAdLoaded.Connect(handlers, [this](const std::string&) { heard.push_back("r-loaded"); });
        r.OnAdLoadFailed.Connect(
            handlers, [this](const std::string&, int) { heard.push_back("r-loadfail"); });
        r.OnAdDisplayed.Connect(handlers,
                                [this](const std::string&) { heard.push_back("r-displayed"); });
        r.OnAdDisplayFailed.Connect(
            handlers, [this](const std::string&, int) { heard.push_back("r-dispfail"); });
        r.OnAdHidden.Connect(handlers, [this](const std::string&) { heard.push_back("r-hidden"); });
        r.OnAdReceivedReward.Connect(
            handlers, [this](const std::string&, const AdReward&) { heard.push_back("r-reward"); });
    }
    // Brings both units to ready, then forgets the words so far, so that a test's expected list
    // starts with its own first action. Anything heard before the call is lost as well.
    void LoadBoth() {
        ads.LoadInterstitial(inter);
        ads.LoadRewardedAd(rewarded);
        ads.Advance(ads.loadSeconds);
        heard.clear();
    }
};

}  // namespace

TEST(AdMediation, InitialisesOnlyAfterItsRealTimeDelayAndOnlyOnce) {
    Log::SetEcho(false);
    AdMediation ads;
    int initialised = 0;
    Connection heard = ads.OnSdkInitialized.Connect([&] { ++initialised; });
    ads.SetSdkKey("key");
    ads.InitializeSdk();
    // The two steps add up to 1.1 times the delay. The overshoot keeps rounding from leaving the
    // sum just short of the limit.
    ads.Advance(ads.initializeSeconds * 0.9);
    EXPECT_FALSE(ads.IsInitialized());
    ads.Advance(ads.initializeSeconds * 0.2);
    EXPECT_TRUE(ads.IsInitialized());
    // Neither starting again nor forcing completion may raise the event a second time.
    ads.InitializeSdk();
    ads.CompleteInitialization();
    ads.Advance(10);
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(ads.consentDialogState, ConsentDialogState::Applies);
}

TEST(AdMediation, WithoutAKeyNeverInitialisesUnlessAScriptSaysSo) {
    Log::SetEcho(false);
    AdMediation ads;
    ads.InitializeSdk();
    // Far longer than the delay, so it is the missing key and not the time that holds it back.
    ads.Advance(100);
    EXPECT_FALSE(ads.IsInitialized());
    // Completes at once, skipping both the key and the delay.
    ads.CompleteInitialization();
    EXPECT_TRUE(ads.IsInitialized());
}

TEST(AdMediation, RemoteVariablesAreEmptyUntilInitialisedAndWhenAbsent) {
    Log::SetEcho(false);
    AdMediation ads;
    // The value is kept but reads as empty until initialisation. A name that was never set reads
    // as empty too, so a caller cannot tell the two apart.
    ads.SetRemoteVariable("AB_MREC", "0");
    EXPECT_EQ(ads.GetVariable("AB_MREC"), "");
    ads.CompleteInitialization();
    EXPECT_EQ(ads.GetVariable("AB_MREC"), "0");
    EXPECT_EQ(ads.GetVariable("experiment_group"), "");
}

TEST(AdMediation, AUnitIsReadyOnlyAfterItsLoadTime) {
    Ads a;
    a.ads.LoadInterstitial(inter);
    // Half a load time, then a whole one: not ready at 0.5, ready at 1.5.
    a.ads.Advance(a.ads.loadSeconds / 2);
    EXPECT_FALSE(a.ads.IsInterstitialReady(inter));
    a.ads.Advance(a.ads.loadSeconds);
    EXPECT_TRUE(a.ads.IsInterstitialReady(inter));
    // Readiness is kept per format, so an interstitial's id is not ready as a rewarded unit.
    EXPECT_FALSE(a.ads.IsRewardedAdReady(inter));
    EXPECT_EQ(a.heard, (std::vector<std::string>{"i-loaded"}));
}

TEST(AdMediation, LoadsBeforeInitialisationOrWithoutAnIdAreIgnored) {
    Log::SetEcho(false);
    AdMediation ads;
    // Dropped, not queued: the unit is still not ready after initialisation and ten more seconds.
    ads.LoadRewardedAd(rewarded);
    ads.CompleteInitialization();
    ads.LoadRewardedAd("");
    ads.Advance(10);
    EXPECT_FALSE(ads.IsRewardedAdReady(rewarded));
    EXPECT_FALSE(ads.IsRewardedAdReady(""));
}

TEST(AdMediation, FailingLoadsReportOnceAndTheUnitCanLoadAgain) {
    Ads a;
    a.ads.SetLoadMode(AdFormat::Rewarded, AdMediation::LoadMode::Fail);
    a.ads.LoadRewardedAd(rewarded);
    // Three load times leave room for repeated failures if the unit retried by itself; a single
    // word shows that it waits for a new request.
    a.ads.Advance(a.ads.loadSeconds * 3);
    EXPECT_EQ(a.heard, (std::vector<std::string>{"r-loadfail"}));
    a.ads.SetLoadMode(AdFormat::Rewarded, AdMediation::LoadMode::Succeed);
    a.ads.LoadRewardedAd(rewarded);
    a.ads.Advance(a.ads.loadSeconds);
    EXPECT_TRUE(a.ads.IsRewardedAdReady(rewarded));
}

TEST(AdMediation, ChangingTheLoadModeSettlesLoadsInFlight) {
    Ads a;
    // Hold keeps a load pending without end: neither success nor failure is reported, however much
    // time passes.
    a.ads.SetLoadMode(AdFormat::Interstitial, AdMediation::LoadMode::Hold);
    a.ads.LoadInterstitial(inter);
    a.ads.Advance(100);
    EXPECT_TRUE(a.heard.empty());
    // Settles the pending load at once, with no Advance in between.
    a.ads.SetLoadMode(AdFormat::Interstitial, AdMediation::LoadMode::Succeed);
    EXPECT_TRUE(a.ads.IsInterstitialReady(inter));
    // Takes the ready ad back to pending without raising an event. That is why the switch to Fail
    // below has a load to settle and reports i-loadfail after the earlier i-loaded.
    a.ads.SetLoadMode(AdFormat::Interstitial, AdMediation::LoadMode::Hold);
    EXPECT_FALSE(a.ads.IsInterstitialReady(inter));
    a.ads.SetLoadMode(AdFormat::Interstitial, AdMediation::LoadMode::Fail);
    EXPECT_EQ(a.heard, (std::vector<std::string>{"i-loaded", "i-loadfail"}));
}

TEST(AdMediation, ARewardedCardPaysWhenItsCountdownEndsAndClosesWhenAsked) {
    Ads a;
    a.LoadBoth();
    a.ads.ShowRewardedAd(rewarded);
    ASSERT_TRUE(a.ads.Showing());
    // The ad is used up when its card opens, not when it closes.
    EXPECT_FALSE(a.ads.IsRewardedAdReady(rewarded));
    EXPECT_EQ(a.ads.Showing()->format, AdFormat::Rewarded);
    a.ads.Advance(a.ads.rewardedSeconds - 1);
    EXPECT_FLOAT_EQ(a.ads.Showing()->secondsLeft, 1);
    EXPECT_EQ(a.heard, (std::vector<std::string>{"r-displayed"}));
    // One second remained, so this runs past the end of the countdown. The reward is paid then,
    // while the card stays up.
    a.ads.Advance(2);
    EXPECT_TRUE(a.ads.Showing()->rewardGranted);
    // A finished card does not close by itself; it waits for CloseShowingAd.
    a.ads.Advance(5);
    EXPECT_TRUE(a.ads.CloseShowingAd());
    EXPECT_FALSE(a.ads.Showing());
    EXPECT_EQ(a.heard, (std::vector<std::string>{"r-displayed", "r-reward", "r-hidden"}));
}

TEST(AdMediation, AnInterstitialClosesOnlyAfterItsCountdown) {
    Ads a;
    a.LoadBoth();
    a.ads.ShowInterstitial(inter);
    // No time has passed, so the close is refused and the card stays for the rest of the test.
    EXPECT_FALSE(a.ads.CloseShowingAd());
    a.ads.Advance(a.ads.interstitialSeconds);
    EXPECT_TRUE(a.ads.Showing()->closeAllowed);
    EXPECT_TRUE(a.ads.CloseShowingAd());
    EXPECT_EQ(a.heard, (std::vector<std::string>{"i-hidden"}));
}

TEST(AdMediation, FinishAndCloseEarlyEndTheCardWithOrWithoutTheReward) {
    struct Case {
        const char* name;
        bool early;
        std::vector<std::string> heard;
    };
    for (const Case& c : {Case{"finish", false, {"r-displayed", "r-reward", "r-hidden"}},
                          Case{"close early", true, {"r-displayed", "r-hidden"}}}) {
        Ads a;
        a.LoadBoth();
        a.ads.ShowRewardedAd(rewarded);
        // Still inside the countdown, so a reward in the first case comes from FinishShowingAd and
        // not from elapsed time.
        a.ads.Advance(1);
        EXPECT_TRUE(c.early ? a.ads.CloseRewardedEarly() : a.ads.FinishShowingAd()) << c.name;
        EXPECT_EQ(a.heard, c.heard) << c.name;
        // The card is gone, so there is nothing left to finish.
        EXPECT_FALSE(a.ads.FinishShowingAd()) << c.name;
    }
}

TEST(AdMediation, ClosingEarlyIsRefusedOnceTheRewardWasGranted) {
    Ads a;
    a.LoadBoth();
    a.ads.ShowRewardedAd(rewarded);
    // Exactly the full countdown is enough to grant the reward, after which closing early no
    // longer applies. The card is still up, so the interstitial below fails to display although it
    // is loaded.
    a.ads.Advance(a.ads.rewardedSeconds);
    EXPECT_FALSE(a.ads.CloseRewardedEarly());
    a.ads.ShowInterstitial(inter);  // one card at a time
    EXPECT_EQ(a.heard.back(), "i-dispfail");
}

TEST(AdMediation, DisplayFailsWhenNotReadyOrWhenAScriptAskedAndTheAdIsSpent) {
    Ads a;
    // Nothing has been loaded yet, so this show fails because the unit is not ready.
    a.ads.ShowInterstitial(inter);
    EXPECT_EQ(a.heard, (std::vector<std::string>{"i-dispfail"}));
    a.LoadBoth();
    // Stays armed until the next rewarded show. That show also uses up the loaded ad, which is why
    // the unit is loaded again before the second attempt.
    a.ads.FailNextDisplay(AdFormat::Rewarded);
    a.ads.ShowRewardedAd(rewarded);
    EXPECT_FALSE(a.ads.Showing());
    EXPECT_FALSE(a.ads.IsRewardedAdReady(rewarded));
    a.ads.LoadRewardedAd(rewarded);
    a.ads.Advance(a.ads.loadSeconds);
    a.ads.ShowRewardedAd(rewarded);  // the failure was for one show only
    EXPECT_TRUE(a.ads.Showing());
    EXPECT_EQ(a.heard, (std::vector<std::string>{"r-dispfail", "r-loaded", "r-displayed"}));
}

TEST(AdMediation, AHandlerThatReloadsOnHiddenGetsTheNextAdLoading) {
    Ads a;
    a.LoadBoth();
    // The new load is requested from inside CloseShowingAd, while the closing is still being
    // reported. The closing must not wipe it out afterwards, or the unit would never become ready.
    a.ads.interstitialEvents.OnAdHidden.Connect(
        a.handlers, [&](const std::string& id) { a.ads.LoadInterstitial(id); });
    a.ads.ShowInterstitial(inter);
    a.ads.Advance(a.ads.interstitialSeconds);
    a.ads.CloseShowingAd();
    a.ads.Advance(a.ads.loadSeconds);
    EXPECT_TRUE(a.ads.IsInterstitialReady(inter));
}

TEST(AdMediation, BannerAndMRecSitAtTheBottomCentreAndHidingAnUnknownBannerThrows) {
    Log::SetEcho(false);
    AdMediation ads;
    // An id that was never created throws, unlike a load with an empty id, which is ignored.
    EXPECT_THROW(ads.HideBanner("aaaaaaaaaaaaaaaa"), std::runtime_error);
    ads.CreateBanner("aaaaaaaaaaaaaaaa");
    ads.ShowBanner("aaaaaaaaaaaaaaaa");
    ads.CreateMRec("bbbbbbbbbbbbbbbb");
    ASSERT_TRUE(ads.Banner() && ads.MRec());
    EXPECT_TRUE(ads.Banner()->visible);
    // Creating a view does not show it; the banner above is visible only because of ShowBanner.
    EXPECT_FALSE(ads.MRec()->visible);
    EXPECT_EQ(ads.Banner()->area, (Rect{0, 0, 1125, 180}));
    EXPECT_FLOAT_EQ(ads.MRec()->area.center().x, 1125.0f / 2);
    EXPECT_FLOAT_EQ(ads.MRec()->area.y, 0);
    ads.HideBanner("aaaaaaaaaaaaaaaa");
    EXPECT_FALSE(ads.Banner()->visible);
}

TEST(AdMediation, TheDebuggerWritesTheStateToTheLog) {
    Ads a;
    a.LoadBoth();
    a.ads.SetRemoteVariable("rv_tip_jar", "2.5");
    std::string line;
    // Each log line replaces the one before, so the three checks below also require that the state
    // is written as one line, the last one.
    int id = Log::AddListener([&](LogKind, const std::string& text) { line = text; });
    a.ads.ShowMediationDebugger();
    // The listener refers to the local string, so it has to be removed before that goes out of
    // scope.
    Log::RemoveListener(id);
    EXPECT_NE(line.find("initialised yes"), std::string::npos) << line;
    EXPECT_NE(line.find(inter + " ready"), std::string::npos) << line;
    EXPECT_NE(line.find("rv_tip_jar=2.5"), std::string::npos) << line;
}

TEST(AdMediation, InstallAdvancesItWithTheEnginesRealTime) {
    Engine e;
    Log::SetEcho(false);
    AdMediation& ads = AdMediation::Install(e);
    // A second Install on the same engine returns the existing object.
    EXPECT_EQ(&AdMediation::Install(e), &ads);
    ads.SetSdkKey("key");
    ads.InitializeSdk();
    // Stops scaled game time. The 70 steps still add up to about 1.17 real seconds, and
    // initialisation completes, so the ads run on unscaled time.
    e.time().timeScale = 0;
    for (int i = 0; i < 70; ++i) e.Step(1.0 / 60);
    EXPECT_TRUE(ads.IsInitialized());
}

TEST(AdMediation, ACardIsPersonalisedOnlyWithTheConsentTheFlowGave) {
    Ads a;
    EXPECT_FALSE(a.ads.HasUserConsent());
    // Going back to false checks that consent can be withdrawn and that an earlier card's setting
    // does not stick.
    for (bool consent : {false, true, false}) {
        a.LoadBoth();
        // Set after loading and before showing, so the card has to take the consent in force when
        // it opens.
        a.ads.SetHasUserConsent(consent);
        a.ads.ShowInterstitial(inter);
        ASSERT_TRUE(a.ads.Showing());
        EXPECT_EQ(a.ads.Showing()->personalised, consent);
        // Only one card can be up at a time; leaving this one would make the next round's show
        // fail.
        a.ads.FinishShowingAd();
    }
    EXPECT_STREQ(AdMediation::PersonalisationText(true), "personalised");
    EXPECT_STREQ(AdMediation::PersonalisationText(false), "not personalised");
}
