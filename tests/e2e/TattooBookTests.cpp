// The tattoo book through the real program, as a player meets it: the bot plays until the
// star total opens the book's second page, the player opens the book, pages to it and back,
// replays a tattoo finished with two stars and draws it again for three, replays another with
// a weaker hand and keeps its best stars, and opens a closed page with a video.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "engine/storage/KeyValueStore.h"

using nlohmann::json;

namespace {

// Nine levels: the two lessons, three tattoos with a shaky hand (lightning bolt, heart banner
// and anchor get fewer than three stars), four with a steady one; the second page opens at 20
// stars. The second working day ends with the eighth level; its VIP is sent away.
const char* bookScript = R"(seed 21
ads unready interstitial
frames 1
until active Canvas/SafeArea/MakeBetterPanel/AwesomeButton 10
click Canvas/SafeArea/MakeBetterPanel/AwesomeButton
autoplay 2 1 decline=tipjar,giftbox,offer,vip
autoplay 3 0.3 decline=tipjar,giftbox,offer,vip
autoplay 4 1 decline=tipjar,giftbox,offer,vip
until active Canvas/HomeOverlay/Bg/BottomBtn/TattooBook 20
wait 1
click Canvas/HomeOverlay/Bg/BottomBtn/TattooBook
until active Canvas/TattooBook/Bg 5
wait 0.5
# The second page is open by the stars alone.
click Canvas/TattooBook/Bg/Panel/Pages/NextBtn
expect active Canvas/TattooBook/Bg/Panel/Blocked no
click Canvas/TattooBook/Bg/Panel/Pages/PreviousBtn
wait 0.3
# The heart banner, short of three stars, is the next customer's request; a steady hand gets
# three.
click Canvas/TattooBook/Bg/Panel/Grid/Cell2
autoplay 1 1 decline=tipjar,giftbox,offer,vip
expect kv heart_banner 3
# Two tattoos since the last gift box: the next one is offered, and declined.
until active Canvas/GiftBox/Offer 5
wait 1.2
click Canvas/GiftBox/Offer/CancelBtn
until active Canvas/HomeOverlay/Bg/BottomBtn/TattooBook 20
wait 1
click Canvas/HomeOverlay/Bg/BottomBtn/TattooBook
until active Canvas/TattooBook/Bg 5
wait 0.5
# The anchor drawn again with a hand too weak for its stars: it keeps its best.
click Canvas/TattooBook/Bg/Panel/Grid/Cell3
autoplay 1 0.05 decline=tipjar,giftbox,offer,vip
until active Canvas/HomeOverlay/Bg/BottomBtn/TattooBook 20
wait 1
click Canvas/HomeOverlay/Bg/BottomBtn/TattooBook
until active Canvas/TattooBook/Bg 5
wait 0.5
# The third page wants 45 stars: a video opens it.
click Canvas/TattooBook/Bg/Panel/Pages/NextBtn
click Canvas/TattooBook/Bg/Panel/Pages/NextBtn
expect active Canvas/TattooBook/Bg/Panel/Blocked yes
click Canvas/TattooBook/Bg/Panel/Blocked/UnlockPageAdBtn
until ad shows rewarded 5
ads finish
frames 5
expect active Canvas/TattooBook/Bg/Panel/Blocked no
expect kv Page3 1
frames 30
)";

// The values the trace shows written under a key between two events, in order, as the trace
// writes them (text).
std::vector<json> Writes(const e2e::ProgramRun& run, const std::string& key, size_t from,
                         size_t to = SIZE_MAX) {
    std::vector<json> values;
    for (size_t i = from; i < run.events.size() && i < to; ++i) {
        const json& e = run.events[i];
        if (e.value("type", "") == "kv" && e.value("key", "") == key) values.push_back(e["value"]);
    }
    return values;
}

json Param(const json& params, const char* name) { return params[name]["value"]; }

}  // namespace

TEST(TattooBook, PagesOpenByStarsAndByVideoAndAReplayRaisesOnlyTheBestStars) {
    e2e::ProgramRun run("book", bookScript);
    ASSERT_EQ(run.status, 0) << run.Output();

    // The second page opened by stars before the book was used.
    const size_t opened = run.Find([](const json& e) {
        return e.value("type", "") == "analytics" && e.value("name", "") == "Page Unlocked";
    });
    const size_t firstReplay = run.Find([](const json& e) {
        return e.value("type", "") == "analytics" && e.value("name", "") == "Level Replay";
    });
    ASSERT_LT(opened, firstReplay);
    EXPECT_EQ(Param(run.events[opened]["params"], "Page Number"), 2);

    // Each replay is the next level's tattoo, sent with its level in the book.
    const std::vector<json> replays = run.Analytics("Level Replay");
    ASSERT_EQ(replays.size(), 2u);
    const char* replayed[] = {"heart_banner", "anchor"};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Param(replays[i], "Content ID"), replayed[i]);
        EXPECT_EQ(Param(replays[i], "Level"), static_cast<int>(i) + 1);
    }
    size_t at = firstReplay;
    for (const char* name : replayed) {
        at = run.Find([](const json& e) {
            return e.value("type", "") == "analytics" && e.value("name", "") == "Level Start";
        }, at + 1);
        ASSERT_LT(at, run.events.size());
        EXPECT_EQ(Param(run.events[at]["params"], "Content ID"), name);
    }

    // Best stars only rise: the heart banner goes from fewer than three to three; nothing is
    // written under the anchor once its weak replay starts, so it keeps its best.
    const std::vector<json> heart = Writes(run, "heart_banner", 0);
    ASSERT_EQ(heart.size(), 3u);
    EXPECT_EQ(heart[0], "-3");
    EXPECT_LT(std::stoi(heart[1].get<std::string>()), 3);
    EXPECT_EQ(heart[2], "3");
    const std::vector<json> anchorBefore = Writes(run, "anchor", 0, at);
    ASSERT_GE(anchorBefore.size(), 2u);
    EXPECT_TRUE(Writes(run, "anchor", at).empty());

    // The closed third page: one click, one video, the book's placement all the way.
    for (const char* event : {"rv_click", "rv_start", "rv_complete"}) {
        int book = 0;
        for (const json& params : run.Analytics(event))
            book += Param(params, "Placement Name") == "Tattoo Book";
        EXPECT_EQ(book, 1) << event;
    }
    const size_t click = run.Find([](const json& e) {
        return e.value("type", "") == "analytics" && e.value("name", "") == "rv_click" &&
               e["params"]["Placement Name"]["value"] == "Tattoo Book";
    });
    int shown = 0, watched = 0;
    for (size_t i = click; i < run.events.size(); ++i) {
        const json& e = run.events[i];
        shown += e.value("type", "") == "ad" && e.value("format", "") == "rewarded" &&
                 e.value("phase", "") == "shown";
        watched += e.value("type", "") == "message" &&
                   e.value("name", "") == "RewardedVideoWatched";
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(watched, 1);

    auto store = engine::KeyValueStore::Open(run.Data());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Page3", 0), 1);
    EXPECT_FALSE(store->HasKey("Page2")) << "the second page was opened by stars";
    EXPECT_EQ(store->GetInt("heart_banner", 0), 3);
    EXPECT_EQ(std::to_string(store->GetInt("anchor", -9)),
              anchorBefore.back().get<std::string>());
    EXPECT_EQ(store->GetInt("SeasonEvent", -1), 0);
    EXPECT_LT(store->GetInt("TotalStars", 0), 45) << "the third page opened by the video alone";
}
