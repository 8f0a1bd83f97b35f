// A new player's first day, played through the real program: the first customer walks in,
// the two lessons are done as the game asks, then the bot plays on to the end of the day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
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
# A new player accepts the consent opener.
until active Canvas/SafeArea/MakeBetterPanel/AwesomeButton 10
click Canvas/SafeArea/MakeBetterPanel/AwesomeButton
# Nobody presses start, the first customer comes in by themselves.
until active Canvas/DrawingScreen 20
autoplay 4 1
)";

// The checked-in hash of the first day's normalised trace. When behaviour changes on
// purpose, refresh it with one command (from the build folder's parent):
//   VR_UPDATE_TRACE_HASH=1 build/tests/e2e_tests --gtest_filter=FirstDay.TheTraceHashesToTheCheckedInValue
// and commit the file with the change that moved it. The gcc and the clang sanitizer builds
// must agree on it; a difference between them is drift to be found, not a hash to update.
const fs::path hashFile = fs::path(VR_SOURCE_DIR) / "tests" / "e2e" / "golden" / "first-day.hash";

std::string HashText(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The file's first line that is not a comment.
std::string CheckedInHash() {
    std::ifstream in(hashFile);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') return line;
    return "";
}

// One run of the first day's script.
struct FirstDayRun : e2e::ProgramRun {
    explicit FirstDayRun(const std::string& name) : ProgramRun(name, firstDay) {}
};

int StarsOf(float fraction) {
    if (!std::isfinite(fraction)) return 0;
    return fraction >= 0.9f ? 3 : fraction >= 0.6f ? 2 : fraction >= 0.25f ? 1 : 0;
}

}  // namespace

TEST(FirstDay, LessonsThenTheDaysTattoosAreScoredPaidSavedAndKept) {
    FirstDayRun run("day");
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
    auto store = engine::KeyValueStore::Open(run.Data());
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
    // The bot spends what the studio's shop asks for, whenever its badge is lit.
    long long spent = 0;
    for (const auto& purchase : run.Messages("SubstractFromWallet"))
        spent += purchase["standard"].get<long long>();
    EXPECT_EQ(store->GetString("StandardCurrency"), std::to_string(100 + paid - spent));
    // Four tattoos make a day.
    EXPECT_EQ(store->GetInt("NewDay"), 1);

    // One saved drawing per finished tattoo, each kept with the customer who wore it.
    std::multiset<std::string> customers, saved;
    for (auto& c : run.Messages("CharacterSelected")) customers.insert(c["character"]);
    int folders = 0;
    for (auto& entry : fs::directory_iterator(run.Data() / "TDS")) {
        ++folders;
        saved.insert(run.Text(entry.path() / "Setup"));
    }
    EXPECT_EQ(folders, 4);
    EXPECT_EQ(saved, customers);
}

TEST(FirstDay, TheSameScriptAndSeedGiveTheSameTraceEventForEvent) {
    FirstDayRun a("a"), b("b");
    ASSERT_EQ(a.status, 0) << a.Output();
    ASSERT_EQ(b.status, 0) << b.Output();
    ASSERT_FALSE(a.lines.empty());
    // The runs differ only in their folders, whose paths the normalised lines leave out; so
    // every event, log lines included, must match.
    for (size_t i = 0; i < std::min(a.lines.size(), b.lines.size()); ++i)
        ASSERT_EQ(a.lines[i], b.lines[i]) << "event " << i;
    EXPECT_EQ(a.lines.size(), b.lines.size());
}

TEST(FirstDay, TheTraceHashesToTheCheckedInValue) {
    FirstDayRun run("golden");
    ASSERT_EQ(run.status, 0) << run.Output();
    std::string hash = HashText(run.TraceHash());
    if (const char* update = std::getenv("VR_UPDATE_TRACE_HASH"); update && *update == '1') {
        std::ofstream out(hashFile, std::ios::trunc);
        out << "# The first day's normalised trace (tests/e2e/FirstDayTests.cpp says how to update it).\n"
            << hash << "\n";
        ASSERT_TRUE(out.good()) << "cannot write " << hashFile;
        std::cout << "updated " << hashFile.string() << " to " << hash << "\n";
        return;
    }
    // Kept beside the trace on failure, to compare with a run of the build before the change.
    std::ofstream normalised(run.folder / "trace.normalised.jsonl");
    for (const std::string& line : run.lines) normalised << line << "\n";
    EXPECT_EQ(hash, CheckedInHash())
        << "the first day's trace changed; if on purpose, update " << hashFile.string()
        << " as tests/e2e/FirstDayTests.cpp says";
}
