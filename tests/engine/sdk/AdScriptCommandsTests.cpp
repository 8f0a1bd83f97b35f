/*
 * Runs short scripts through a ScriptRunner and checks what the ad commands do to the AdMediation,
 * and how they fail. AdScript holds both; its Run gives -1 for a script that does not parse, 0 for
 * success and 1 for a step that failed while running. State carries over between runs on the same
 * fixture, so tests mix script lines with direct calls on the ads. ShowingCard adds a card that is
 * already up and a watch on the game's pointer.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdScriptCommands.h"
#include "engine/sdk/AdTestUnits.h"

using namespace engine;

namespace {

using adtest::inter;
using adtest::rewarded;

// A runner with the ad commands and an initialised stand-in whose units reload after every
// load failure and close, as the game does, and whose callbacks are written down.
struct AdScript {
    // Comes first because the runner and the ads below are both set up from it.
    Engine engine;
    ScriptRunner runner{engine};
    AdMediation& ads = AdMediation::Install(engine);
    std::vector<std::string> heard;
    Connections handlers;
    // Collects run-time failures over all runs of this fixture and is not cleared between them.
    // Parse failures go to parseError instead.
    std::ostringstream errors;
    std::string parseError;

    AdScript() {
        Log::SetEcho(false);
        // Needed before the first Parse, which rejects commands it does not know.
        AddAdScriptCommands(runner);
        // Only the key is set here. A test that needs ads to load first runs "ads init" or calls
        // CompleteInitialization.
        ads.SetSdkKey("key");
        auto& r = ads.rewardedEvents;
        r.OnAdReceivedReward.Connect(
            handlers, [this](const std::string&, const AdReward&) { heard.push_back("reward"); });
        r.OnAdHidden.Connect(handlers, [this](const std::string&) { heard.push_back("r-hidden"); });
        r.OnAdDisplayFailed.Connect(handlers,
                                    [this](const std::string&, int) { heard.push_back("r-fail"); });
        ads.interstitialEvents.OnAdHidden.Connect(
            handlers, [this](const std::string&) { heard.push_back("i-hidden"); });
    }
    // Parses the whole script before running anything, so a malformed line returns -1 and no
    // earlier line takes effect.
    int Run(const std::string& script) {
        auto lines = runner.Parse(script, parseError);
        if (!lines) return -1;
        return runner.Run(*lines, errors);
    }
};

}  // namespace

TEST(AdScriptCommands, InitReportsTheSdkInitialisedWithoutWaiting) {
    AdScript s;
    // The script runs no frames, so the initialisation delay cannot have passed by itself.
    ASSERT_EQ(s.Run("ads init\n"), 0) << s.errors.str();
    EXPECT_TRUE(s.ads.IsInitialized());
}

TEST(AdScriptCommands, ReadyUnreadyAndFailLoadSteerTheNamedFormatOrBoth) {
    AdScript s;
    // Without a format, unready puts both on Hold; fail-load then changes the rewarded one alone.
    ASSERT_EQ(s.Run("ads init\nads unready\nads fail-load rewarded\n"), 0) << s.errors.str();
    EXPECT_EQ(s.ads.GetLoadMode(AdFormat::Interstitial), AdMediation::LoadMode::Hold);
    EXPECT_EQ(s.ads.GetLoadMode(AdFormat::Rewarded), AdMediation::LoadMode::Fail);
    s.ads.LoadInterstitial(inter);
    // The load stays held through the 60 frames, and "ads ready" settles it at once. Rewarded
    // keeps its Fail mode, as only one format was named.
    ASSERT_EQ(s.Run("frames 60\nads ready interstitial\n"), 0) << s.errors.str();
    EXPECT_TRUE(s.ads.IsInterstitialReady(inter));
    EXPECT_EQ(s.ads.GetLoadMode(AdFormat::Rewarded), AdMediation::LoadMode::Fail);
}

TEST(AdScriptCommands, FinishPaysARewardedAdAndCloseEarlyDoesNot) {
    struct Case {
        const char* command;
        std::vector<std::string> heard;
    };
    for (const Case& c : {Case{"ads finish", {"reward", "r-hidden"}},
                          Case{"ads close-early", {"r-hidden"}}}) {
        AdScript s;
        s.ads.CompleteInitialization();
        s.ads.LoadRewardedAd(rewarded);
        // Changing the mode settles the load already in flight, so the unit is ready to show.
        s.ads.SetLoadMode(AdFormat::Rewarded, AdMediation::LoadMode::Succeed);
        ASSERT_EQ(s.Run("frames 60\n"), 0);
        s.ads.ShowRewardedAd(rewarded);
        ASSERT_EQ(s.Run(std::string(c.command) + "\n"), 0) << c.command << s.errors.str();
        EXPECT_EQ(s.heard, c.heard) << c.command;
    }
}

TEST(AdScriptCommands, FailDisplayMakesTheNextShowFail) {
    AdScript s;
    s.ads.CompleteInitialization();
    s.ads.LoadRewardedAd(rewarded);
    // The frames let the load finish first. Otherwise the show could fail for want of an ad and
    // would prove nothing about fail-display.
    ASSERT_EQ(s.Run("frames 60\nads fail-display rewarded\n"), 0);
    s.ads.ShowRewardedAd(rewarded);
    EXPECT_EQ(s.heard, (std::vector<std::string>{"r-fail"}));
}

TEST(AdScriptCommands, FinishingWithNothingShowingFailsTheRun) {
    for (const char* command : {"ads finish\n", "ads close-early\n"}) {
        AdScript s;
        // These lines are well formed, so the result is 1, a failure while running, and not the -1
        // of a parse error.
        EXPECT_EQ(s.Run(command), 1) << command;
        EXPECT_NE(s.errors.str().find("showing"), std::string::npos) << s.errors.str();
    }
}

TEST(AdScriptCommands, MalformedLinesFailBeforeTheFirstFrame) {
    // Each line has one fault in its arguments: an unknown format, a word too many, an unknown
    // condition, a negative time, or a format after closable, which takes none.
    for (const char* line : {"ads ready banner\n", "ads finish now\n", "ads fail-load a b\n",
                             "ads close now\n", "until ad soon\n", "until ad shows banner\n",
                             "until ad gone -1\n", "until ad closable rewarded\n"}) {
        AdScript s;
        EXPECT_EQ(s.Run(line), -1) << line;
        EXPECT_NE(s.parseError.find("line 1"), std::string::npos) << s.parseError;
    }
}

TEST(AdScriptCommands, AnUnknownAdsCommandNamesItselfAndTheKnownOnes) {
    AdScript s;
    EXPECT_EQ(s.Run("ads dance\n"), -1);
    EXPECT_NE(s.parseError.find("line 1: unknown ads command \"dance\" (known: "),
              std::string::npos)
        << s.parseError;
    EXPECT_NE(s.parseError.find("close-early"), std::string::npos) << s.parseError;
    AdScript bare;
    // The word alone is also refused while parsing, with a message that lists the choices.
    EXPECT_EQ(bare.Run("ads\n"), -1);
    EXPECT_NE(bare.parseError.find("\"ads\" needs one of: "), std::string::npos)
        << bare.parseError;
}

TEST(AdScriptCommands, AMalformedUntilAdNamesTheWordItCannotRead) {
    // A correct format name is still refused after gone, since that condition accepts only a
    // number of seconds.
    const std::pair<const char*, const char*> cases[] = {
        {"until ad soon\n", "\"soon\" is not shows, closable or gone"},
        {"until ad shows banner\n", "\"banner\" is not a format or a number of seconds"},
        {"until ad gone rewarded\n", "\"rewarded\" is not a format or a number of seconds"},
    };
    for (const auto& [line, says] : cases) {
        AdScript s;
        EXPECT_EQ(s.Run(line), -1) << line;
        EXPECT_NE(s.parseError.find(says), std::string::npos) << s.parseError;
    }
}

namespace {

// The stand-in with a loaded unit showing on a small screen, the game's pointer watched.
struct ShowingCard : AdScript {
    bool gameSawThePointer = false;

    explicit ShowingCard(AdFormat format) {
        ads.CompleteInitialization();
        const std::string& unit = format == AdFormat::Interstitial ? inter : rewarded;
        if (format == AdFormat::Interstitial) ads.LoadInterstitial(unit);
        else ads.LoadRewardedAd(unit);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor. The frames give the load time to finish before the show below.
        EXPECT_EQ(Run("screen 225 487\nframes 60\n"), 0) << errors.str();
        if (format == AdFormat::Interstitial) ads.ShowInterstitial(unit);
        else ads.ShowRewardedAd(unit);
        // Added once the card is up, so it watches only the frames of the test's own scripts.
        engine.AddFrameService([this](double) {
            const Input& in = engine.input();
            // Held, pressed and released are all checked, so a tap is noticed whichever of its
            // frames the game sees.
            if (in.GetMouseButton(0) || in.GetMouseButtonDown(0) || in.GetMouseButtonUp(0))
                gameSawThePointer = true;
        });
    }
};

}  // namespace

TEST(AdScriptCommands, CloseTapsTheCardsCloseButtonAsAFingerOnceTheButtonShows) {
    struct Case {
        AdFormat format;
        const char* script;
        std::vector<std::string> heard;
    };
    // An interstitial's button shows when its countdown ends; a rewarded card's at once, and
    // closing it then forfeits the reward.
    for (const Case& c : {Case{AdFormat::Interstitial, "until ad closable 10\nads close\n",
                               {"i-hidden"}},
                          Case{AdFormat::Rewarded, "ads close\n", {"r-hidden"}}}) {
        ShowingCard s(c.format);
        ASSERT_TRUE(s.ads.Showing());
        // The interstitial's script waits up to ten seconds for its button; without that wait "ads
        // close" would fail.
        ASSERT_EQ(s.Run(c.script), 0) << c.script << s.errors.str();
        EXPECT_FALSE(s.ads.Showing()) << c.script;
        // The rewarded list has no "reward", since the card was closed before its countdown ended.
        EXPECT_EQ(s.heard, c.heard) << c.script;
        EXPECT_FALSE(s.gameSawThePointer) << "the tap on the card reached the game";
    }
}

TEST(AdScriptCommands, CloseFailsWhileTheButtonIsNotShownAndLeavesTheCardUp) {
    ShowingCard s(AdFormat::Interstitial);
    // The countdown has only just begun, so the command fails at once instead of waiting for the
    // button.
    EXPECT_EQ(s.Run("ads close\n"), 1);
    EXPECT_NE(s.errors.str().find("close button is not shown yet"), std::string::npos)
        << s.errors.str();
    EXPECT_TRUE(s.ads.Showing());

    // With no card at all the same command fails for a different reason and says so.
    AdScript none;
    EXPECT_EQ(none.Run("ads close\n"), 1);
    EXPECT_NE(none.errors.str().find("no ad is showing"), std::string::npos) << none.errors.str();
}

TEST(AdScriptCommands, UntilAdWaitsForTheCardAndFailsNamingWhatItWaitedFor) {
    ShowingCard s(AdFormat::Rewarded);
    // Both conditions already hold, because a rewarded card can be closed from the start.
    ASSERT_EQ(s.Run("until ad shows rewarded 1\nuntil ad closable 1\n"), 0) << s.errors.str();
    // A card is up but of the other format, so the wait runs out. The error repeats the script
    // line, which tells the reader which wait it was.
    EXPECT_EQ(s.Run("until ad shows interstitial 0.5\n"), 1);
    EXPECT_NE(s.errors.str().find("until ad shows interstitial 0.5: not reached within 0.5 s"),
              std::string::npos)
        << s.errors.str();
    ASSERT_EQ(s.Run("ads finish\nuntil ad gone 1\n"), 0) << s.errors.str();
}

TEST(AdScriptCommands, EachStepOfAUnitIsWrittenToTheTraceAndATapOnTheCardIsAClick) {
    AdScript s;
    std::vector<std::string> steps;
    s.engine.SetTraceSink([&steps](const nlohmann::json& e) {
        // Other kinds of trace event pass through the same sink and are ignored here.
        if (e["type"] == "ad")
            steps.push_back(e["format"].get<std::string>() + " " + e["unit"].get<std::string>() +
                            " " + e["phase"].get<std::string>());
    });
    // Has to follow SetTraceSink, as this is the first step recorded. Its unit is empty, hence the
    // two spaces in "sdk  initialised".
    s.ads.CompleteInitialization();
    s.ads.LoadInterstitial(inter);
    ASSERT_EQ(s.Run("screen 225 487\nframes 60\n"), 0);
    s.ads.ShowInterstitial(inter);
    // (112, 243) is about the middle of the 225 x 487 screen, so the press lands on the card and
    // counts as a click. The later tap on the close button adds only "closed", not a second click.
    ASSERT_EQ(s.Run("down 112 243\nup\nframes 1\nuntil ad closable 10\nads close\n"), 0)
        << s.errors.str();
    s.ads.LoadInterstitial(inter);
    // Fails the load still in flight straight away, so "load-failed" follows "load" without any
    // frames between.
    ASSERT_EQ(s.Run("ads fail-load interstitial\n"), 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"sdk  initialised", "interstitial " + inter + " load",
                                               "interstitial " + inter + " loaded",
                                               "interstitial " + inter + " shown",
                                               "interstitial " + inter + " clicked",
                                               "interstitial " + inter + " closed",
                                               "interstitial " + inter + " load",
                                               "interstitial " + inter + " load-failed"}));
}
