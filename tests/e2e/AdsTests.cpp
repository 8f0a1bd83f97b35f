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
// its interstitial when the level ends, and the card stays up until the script ends it.
// Both runs play the same game; `consent` is written before the first frame and `ending`
// ends the hint's video.
std::string Script(const std::string& consent, const std::string& ending) {
    return "seed 3\n"
           "kv set LvlDone int 10\n" +
           consent +
           "frames 1\n"
           "ads init\n"
           "ads ready\n"
           "frames 240\n"
           "autoplay 1 1\n"
           "frames 60\n"
           "ads finish\n"
           "frames 30\n"
           // The next customer: the hint is offered once they sit down, before the drawing.
           "until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 20\n"
           "click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo\n"
           "until active Canvas/HomeOverlay/Bg/HintBtn 20\n"
           "click Canvas/HomeOverlay/Bg/HintBtn\n"
           "frames 30\n" +
           ending +
           "\n"
           "frames 30\n";
}

const std::string interstitialThenHint = Script("", "ads finish");
const std::string withoutConsent = Script("kv set AnalyticsConsent int 0\n", "ads close-early");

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
    ASSERT_EQ(run.status, 0) << run.Text(run.folder / "out.txt");

    size_t shows = run.FindLog("ads: interstitial");
    while (shows < run.events.size() &&
           run.events[shows]["text"].get<std::string>().find(" shows") == std::string::npos)
        shows = run.FindLog("ads: interstitial", shows + 1);
    ASSERT_LT(shows, run.events.size()) << "the interstitial never showed";
    size_t closed = run.FindLog("closed", shows);
    ASSERT_LT(closed, run.events.size());
    // While the card is up the game's clock stands (its time scale is 0): after the frame
    // that asked for it (where the level's pay is banked), a whole second of frames passes
    // without one message of the game.
    int shownAt = run.events[shows]["frame"];
    EXPECT_GE(run.events[closed]["frame"].get<int>() - shownAt, 60);
    for (size_t i = shows + 1; i < closed; ++i)
        if (run.events[i]["frame"].get<int>() > shownAt) {
            EXPECT_NE(run.events[i]["type"], "message") << run.events[i].dump();
        }

    // The hint's rewarded ad, watched to the end, pays and is counted.
    size_t granted = run.FindLog("granted its reward", closed);
    EXPECT_LT(granted, run.events.size());
    auto complete = run.Analytics("rv_complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0]["Placement Name"]["value"], "Hint");
    auto store = engine::KeyValueStore::Open(run.folder / "data");
    EXPECT_EQ(store->GetInt("RewardedAdsWatched"), 1);
    EXPECT_EQ(store->GetInt("RVWatched"), 1);

    std::vector<std::string> written = FileEvents(run.folder / "data" / "analytics.jsonl");
    for (const char* name : {"experiment_group", "Level Start", "Level Achieved", "rv_click",
                             "rv_start", "rv_complete"})
        EXPECT_TRUE(Has(written, name)) << name;
}

TEST(Ads, WithoutConsentNothingIsWrittenAndAHintAdClosedEarlyPaysNothing) {
    GameRun run("noconsent", withoutConsent);
    ASSERT_EQ(run.status, 0) << run.Text(run.folder / "out.txt");

    size_t shows = run.FindLog("ads: rewarded");
    while (shows < run.events.size() &&
           run.events[shows]["text"].get<std::string>().find(" shows") == std::string::npos)
        shows = run.FindLog("ads: rewarded", shows + 1);
    ASSERT_LT(shows, run.events.size()) << "the hint's rewarded ad never showed";
    EXPECT_LT(run.FindLog("closed", shows), run.events.size());
    EXPECT_EQ(run.FindLog("granted its reward"), run.events.size());
    auto store = engine::KeyValueStore::Open(run.folder / "data");
    EXPECT_EQ(store->GetInt("RewardedAdsWatched"), 0);
    EXPECT_EQ(store->GetInt("RVWatched"), 0);

    fs::path file = run.folder / "data" / "analytics.jsonl";
    EXPECT_TRUE(!fs::exists(file) || fs::file_size(file) == 0) << run.Text(file);
    EXPECT_TRUE(run.Analytics("Level Start").empty());
}
