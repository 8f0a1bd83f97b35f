// A new player's first day, played through the real program: the first customer walks in,
// the two lessons are done as the game asks, then the bot plays on to the end of the day.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>


#include <nlohmann/json.hpp>

#include "ProgramRun.h"

#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* firstDay = R"(seed 11
frames 1
# A new player: nobody presses start, the first customer comes in by themselves.
until active Canvas/DrawingScreen 20
autoplay 4 1
frames 30
)";

// One run of the first day's script.
struct GameRun : e2e::ProgramRun {
    explicit GameRun(const std::string& name) : ProgramRun(name, firstDay) {}
};

int StarsOf(float fraction) {
    if (!std::isfinite(fraction)) return 0;
    return fraction >= 0.9f ? 3 : fraction >= 0.6f ? 2 : fraction >= 0.25f ? 1 : 0;
}

}  // namespace

TEST(FirstDay, LessonsThenTheDaysTattoosAreScoredPaidSavedAndKept) {
    GameRun run("day");
    ASSERT_EQ(run.status, 0) << run.Output();

    // The lessons come first, then the first page in its order.
    auto selected = run.Messages("TattooSelected");
    ASSERT_EQ(selected.size(), 4u);
    EXPECT_EQ(selected[0]["tattooData"]["tattoo"], "first_star");
    EXPECT_EQ(selected[1]["tattooData"]["tattoo"], "first_fill");
    EXPECT_EQ(selected[2]["index"], 0);
    EXPECT_EQ(selected[3]["index"], 1);
    EXPECT_NE(selected[2]["tattooData"]["tattoo"], selected[3]["tattooData"]["tattoo"]);

    // Every level is announced with the tattoo it asks for.
    auto starts = run.Analytics("Level Start");
    ASSERT_EQ(starts.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(starts[i]["Content ID"]["value"], selected[i]["tattooData"]["tattoo"]) << i;

    // Each finished drawing is scored, banked on Play, and its best stars kept.
    auto scores = run.Messages("TattooScore");
    auto back = run.Messages("BackFromDrwaing");
    auto pays = run.Messages("AddToWallet");
    ASSERT_EQ(scores.size(), 4u);
    ASSERT_EQ(back.size(), 4u);
    ASSERT_EQ(pays.size(), 4u);
    auto store = engine::KeyValueStore::Open(run.folder / "data");
    int totalStars = 0;
    long long paid = 0;
    for (size_t i = 0; i < 4; ++i) {
        int stars = StarsOf(scores[i]["score"].get<float>() / 100);
        EXPECT_EQ(stars, 3) << "the bot at full skill earns three stars on "
                            << selected[i]["tattooData"]["tattoo"];
        totalStars += stars;
        paid += pays[i]["standard"].get<long long>();
        std::string name = selected[i]["tattooData"]["tattoo"];
        EXPECT_EQ(store->GetInt(name, -99), stars) << name;
    }
    EXPECT_EQ(store->GetInt("LvlDone"), 4);
    EXPECT_EQ(store->GetInt("GamesPlayed"), 4);
    EXPECT_EQ(store->GetInt("TotalStars"), totalStars);
    EXPECT_EQ(store->GetString("StandardCurrency"), std::to_string(100 + paid));
    // Four tattoos make a day.
    EXPECT_EQ(store->GetInt("NewDay"), 1);

    // One saved drawing per finished tattoo, each kept with the customer who wore it.
    std::multiset<std::string> customers, saved;
    for (auto& c : run.Messages("CharacterSelected")) customers.insert(c["character"]);
    int folders = 0;
    for (auto& entry : fs::directory_iterator(run.folder / "data" / "TDS")) {
        ++folders;
        saved.insert(run.Text(entry.path() / "Setup"));
    }
    EXPECT_EQ(folders, 4);
    EXPECT_EQ(saved, customers);
}

TEST(FirstDay, TheSameScriptAndSeedGiveTheSameTrace) {
    GameRun a("a"), b("b");
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    ASSERT_FALSE(a.events.empty());
    // The data folders differ by name only, so the traces must match line for line.
    ASSERT_EQ(a.events.size(), b.events.size());
    for (size_t i = 0; i < a.events.size(); ++i) {
        json x = a.events[i], y = b.events[i];
        if (x["type"] == "log") continue;  // log lines may name the data folder
        EXPECT_EQ(x, y) << "event " << i;
        if (x != y) break;
    }
}
