#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdScriptCommands.h"

using namespace engine;

namespace {

const std::string inter = "0123456789abcdef";
const std::string rewarded = "fedcba9876543210";

// A runner with the ad commands and an initialised stand-in whose units reload after every
// load failure and close, as the game does, and whose callbacks are written down.
struct AdScript {
    Engine engine;
    ScriptRunner runner{engine};
    AdMediation& ads = AdMediation::Install(engine);
    std::vector<std::string> heard;
    std::ostringstream errors;
    std::string parseError;

    AdScript() {
        Log::SetEcho(false);
        AddAdScriptCommands(runner);
        ads.SetSdkKey("key");
        auto& r = ads.rewardedEvents;
        r.OnAdReceivedReward.Add(this, [this](const std::string&, const AdReward&) {
            heard.push_back("reward");
        });
        r.OnAdHidden.Add(this, [this](const std::string&) { heard.push_back("r-hidden"); });
        r.OnAdDisplayFailed.Add(this, [this](const std::string&, int) { heard.push_back("r-fail"); });
        ads.interstitialEvents.OnAdHidden.Add(this, [this](const std::string&) {
            heard.push_back("i-hidden");
        });
    }
    int Run(const std::string& script) {
        auto lines = runner.Parse(script, parseError);
        if (!lines) return -1;
        return runner.Run(*lines, errors);
    }
};

}  // namespace

TEST(AdScriptCommands, InitReportsTheSdkInitialisedWithoutWaiting) {
    AdScript s;
    ASSERT_EQ(s.Run("ads init\n"), 0) << s.errors.str();
    EXPECT_TRUE(s.ads.IsInitialized());
}

TEST(AdScriptCommands, ReadyUnreadyAndFailLoadSteerTheNamedFormatOrBoth) {
    AdScript s;
    ASSERT_EQ(s.Run("ads init\nads unready\nads fail-load rewarded\n"), 0) << s.errors.str();
    EXPECT_EQ(s.ads.GetLoadMode(AdFormat::Interstitial), AdMediation::LoadMode::Hold);
    EXPECT_EQ(s.ads.GetLoadMode(AdFormat::Rewarded), AdMediation::LoadMode::Fail);
    s.ads.LoadInterstitial(inter);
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
    ASSERT_EQ(s.Run("frames 60\nads fail-display rewarded\n"), 0);
    s.ads.ShowRewardedAd(rewarded);
    EXPECT_EQ(s.heard, (std::vector<std::string>{"r-fail"}));
}

TEST(AdScriptCommands, FinishingWithNothingShowingFailsTheRun) {
    for (const char* command : {"ads finish\n", "ads close-early\n"}) {
        AdScript s;
        EXPECT_EQ(s.Run(command), 1) << command;
        EXPECT_NE(s.errors.str().find("showing"), std::string::npos) << s.errors.str();
    }
}

TEST(AdScriptCommands, MalformedLinesFailBeforeTheFirstFrame) {
    for (const char* line : {"ads ready banner\n", "ads finish now\n", "ads fail-load a b\n"}) {
        AdScript s;
        EXPECT_EQ(s.Run(line), -1) << line;
        EXPECT_NE(s.parseError.find("line 1"), std::string::npos) << s.parseError;
    }
}
