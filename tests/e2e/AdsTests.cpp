// The ad stand-in through the real program: a finished level lets the hub show an
// interstitial, which stops the game until it closes; the hint's rewarded ad pays only when
// watched to the end; analytics reach their file only with the player's consent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>


#include <nlohmann/json.hpp>

#include "ProgramRun.h"

#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A returning player (so the ad pacing counts the level) plays one level; the hub asks for
// its interstitial when the level ends, and the card stays up until its close button is
// tapped. Both runs play the same game; `consent` is written before the first frame and
// `ending` ends the hint's video.
std::string Script(const std::string& consent, const std::string& ending) {
    return "seed 3\n"
           "kv set LvlDone int 10\n"
           "frames 1\n"
           "ads init\n" +
           consent +
           "ads ready\n"
           "until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 20\n"
           "autoplay 1 1\n"
           "until ad shows interstitial 10\n"
           "until ad closable 10\n"
           "ads close\n"
           // The next customer: the hint is offered once they sit down, before the drawing.
           "until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 20\n"
           "click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo\n"
           "until active Canvas/HomeOverlay/Bg/HintBtn 20\n"
           "click Canvas/HomeOverlay/Bg/HintBtn\n"
           "until ad shows rewarded 10\n" +
           ending +
           "\n"
           "until ad gone 10\n"
           "frames 1\n";
}

// The consent opener: one player accepts all, the other turns analytics off and goes on
// without consent past the final warning.
const std::string acceptAll =
    "until active Canvas/SafeArea/MakeBetterPanel/AwesomeButton 5\n"
    "click Canvas/SafeArea/MakeBetterPanel/AwesomeButton\n";
const std::string consentWithoutAnalytics =
    "until active Canvas/SafeArea/MakeBetterPanel/ManageButton 5\n"
    "click Canvas/SafeArea/MakeBetterPanel/ManageButton\n"
    "click Canvas/SafeArea/HowBetterPanel/NextButton\n"
    "click Canvas/SafeArea/DataSettingsPanel/AnalyticsRow\n"
    "click Canvas/SafeArea/DataSettingsPanel/AcceptButton\n"
    "click Canvas/SafeArea/FinalWarningPanel/UnderstandButton\n";
const std::string interstitialThenHint = Script(acceptAll, "ads finish");
const std::string withoutConsent = Script(consentWithoutAnalytics, "ads close-early");

using GameRun = e2e::ProgramRun;

// The analytics file's event names, in order.
std::vector<std::string> FileEvents(const fs::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) names.push_back(json::parse(line)["name"]);
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST(Ads, AFinishedLevelShowsAnInterstitialThatHoldsTheGameAndAWatchedHintAdPays) {
    GameRun run("ads", interstitialThenHint);
    ASSERT_EQ(run.status, 0) << run.Output();

    size_t shown = run.FindAd("interstitial", "shown");
    ASSERT_LT(shown, run.events.size()) << "the interstitial never showed";
    size_t closed = run.FindAd("interstitial", "closed", shown);
    ASSERT_LT(closed, run.events.size());
    // While the card is up the game's clock stands (its time scale is 0): after the frame
    // that asked for it (where the level's pay is banked), the countdown's frames pass
    // without one message of the game.
    int shownAt = run.events[shown]["frame"];
    EXPECT_GE(run.events[closed]["frame"].get<int>() - shownAt, 60);
    for (size_t i = shown + 1; i < closed; ++i)
        if (run.events[i]["frame"].get<int>() > shownAt) {
            EXPECT_NE(run.events[i]["type"], "message") << run.events[i].dump();
        }

    // The hint's rewarded ad, watched to the end, pays and is counted.
    size_t rewardShown = run.FindAd("rewarded", "shown", closed);
    ASSERT_LT(rewardShown, run.events.size());
    size_t reward = run.FindAd("rewarded", "reward", rewardShown);
    EXPECT_LT(reward, run.FindAd("rewarded", "closed", rewardShown));
    auto complete = run.Analytics("rv_complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0]["Placement Name"]["value"], "Hint");
    auto store = engine::KeyValueStore::Open(run.Data());
    EXPECT_EQ(store->GetInt("RewardedAdsWatched"), 1);
    EXPECT_EQ(store->GetInt("RVWatched"), 1);

    std::vector<std::string> written = FileEvents(run.Data() / "analytics.jsonl");
    for (const char* name : {"experiment_group", "Level Start", "Level Achieved", "rv_click",
                             "rv_start", "rv_complete"})
        EXPECT_TRUE(Has(written, name)) << name;
}

TEST(Ads, WithoutConsentNothingIsWrittenAndAHintAdClosedEarlyPaysNothing) {
    GameRun run("noconsent", withoutConsent);
    ASSERT_EQ(run.status, 0) << run.Output();

    size_t shown = run.FindAd("rewarded", "shown");
    ASSERT_LT(shown, run.events.size()) << "the hint's rewarded ad never showed";
    EXPECT_LT(run.FindAd("rewarded", "closed", shown), run.events.size());
    EXPECT_EQ(run.FindAd("rewarded", "reward"), run.events.size());
    auto store = engine::KeyValueStore::Open(run.Data());
    EXPECT_EQ(store->GetInt("RewardedAdsWatched"), 0);
    EXPECT_EQ(store->GetInt("RVWatched"), 0);

    fs::path file = run.Data() / "analytics.jsonl";
    EXPECT_TRUE(!fs::exists(file) || fs::file_size(file) == 0) << run.Text(file);
    EXPECT_TRUE(run.Analytics("Level Start").empty());
}
