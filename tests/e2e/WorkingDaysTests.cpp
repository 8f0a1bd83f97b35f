// Three working days through the real program, as a player meets them, from an empty data
// folder and over two restarts: the gift box taken, the tip jar watched once and declined once,
// a VIP sent away and a VIP served, the day end left open at a quit coming back, the special
// offer armed by the first start, offered by the next, declined, reopened from the home
// screen's button and taken; a third start has nothing left to offer and plays on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Day 1: the bot takes the gift box after level 2 and the tip jar after level 4, then sends
// the VIP away and plays level 5. Day 2: it declines the tip jar after level 8 and serves the
// VIP (level 9). Day 3 ends with level 12 and the program quits with the day end up.
const char* threeDays = R"(seed 11
frames 1
until active Canvas/SafeArea/MakeBetterPanel/AwesomeButton 10
click Canvas/SafeArea/MakeBetterPanel/AwesomeButton
autoplay 4
autoplay 1 1 decline=vip
autoplay 3
autoplay 1 1 decline=tipjar
autoplay 3
until active Canvas/DayCompleted/Window 5
frames 30
)";

// The next start: the special offer opens at once, over the VIP of the unanswered day. Declined,
// it leaves its button on the home screen; the VIP is served, the day end comes back after that
// level and is declined, and the button reopens the same offer, which is taken.
const char* restart = R"(seed 12
# No interstitial freezes the day end's one-second delay while the script taps by hand.
ads unready interstitial
frames 1
until active Canvas/SpecialOffer/Window 10
wait 1.2
click Canvas/SpecialOffer/Window/CancelBtn
until active Canvas/VIPOffer/Bg 20
autoplay 1 1 decline=offer
until active Canvas/DayCompleted/Window/CancelBtn 5
click Canvas/DayCompleted/Window/CancelBtn
frames 30
expect active Canvas/HomeOverlay/Bg/SpecialOffer yes
click Canvas/HomeOverlay/Bg/SpecialOffer
until active Canvas/SpecialOffer/Window 5
click Canvas/SpecialOffer/Window/CollectBtn
ads finish
frames 30
expect active Canvas/SpecialOffer/Window no
expect active Canvas/HomeOverlay/Bg/SpecialOffer no
)";

// A third start: one of the two unique skins is owned, so nothing is offered; the day goes on.
const char* again = R"(seed 13
frames 1
until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 10
wait 2
expect active Canvas/SpecialOffer/Window no
autoplay 1
frames 30
)";

// One run of the program on a data folder that outlives it.
struct ProgramStart {
    int status = -1;
    std::vector<json> events;
    std::string output;

    ProgramStart(const fs::path& folder, const std::string& name, const std::string& script) {
        fs::path scriptFile = folder / (name + ".txt");
        fs::path traceFile = folder / (name + ".jsonl");
        fs::path outFile = folder / (name + ".out");
        std::ofstream(scriptFile) << script;
        std::string command = std::string("'") + VR_PROGRAM + "' --headless --script '" +
                              scriptFile.string() + "' --trace '" + traceFile.string() +
                              "' --data-dir '" + (folder / "data").string() + "' > '" +
                              outFile.string() + "' 2>&1";
        status = std::system(command.c_str());
        std::ifstream in(traceFile);
        for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
        output = e2e::ProgramRun::Text(outFile);
    }

    std::vector<json> Of(const char* type, const std::string& name) const {
        std::vector<json> out;
        for (auto& e : events)
            if (e["type"] == type && e["name"] == name) out.push_back(e);
        return out;
    }
    // The rewarded placements' analytics of one kind ("rv_start", "rv_complete").
    std::vector<json> Placements(const std::string& name) const {
        std::vector<json> out;
        for (auto& e : Of("analytics", name))
            if (e["params"].contains("Placement")) out.push_back(e["params"]);
        return out;
    }
};

std::string Owned(engine::KeyValueStore& store) { return store.GetString("TattooSkinsData"); }

// The pay of every AddToWallet against what the rules give, and the running total the wallet
// reports after each.
// The very first level of the game pays its bonus on top.
void CheckPayments(const ProgramStart& run, long long& cash, int vipLevel, bool firstRun) {
    long long expectedTotal = cash;
    std::vector<json> backs = run.Of("message", "BackFromDrwaing");
    int level = 0;
    bool tipJarNext = false;
    for (size_t i = 0; i < run.events.size(); ++i) {
        const json& e = run.events[i];
        if (e["type"] == "analytics" && e["name"] == "rv_complete" &&
            e["params"].contains("Placement") && e["params"]["Placement"]["value"] == "TipJar")
            tipJarNext = true;
        if (e["type"] == "message" && e["name"] == "BackFromDrwaing") ++level;
        // The bot buys studio upgrades as it goes.
        if (e["type"] == "message" && e["name"] == "SubstractFromWallet")
            expectedTotal -= e["fields"]["standard"].get<long long>();
        if (e["type"] != "message" || e["name"] != "AddToWallet") continue;
        long long pay = e["fields"]["standard"];
        if (tipJarNext) {
            EXPECT_EQ(pay, 500) << "the tip jar pays 5 x the job pay";
            tipJarNext = false;
        } else {
            ASSERT_GT(level, 0);
            float fraction = backs[level - 1]["fields"]["stars"];
            int base = level == vipLevel ? 400 : 250;
            const long long bonus = firstRun && level == 1 ? 300 : 0;
            EXPECT_EQ(pay, static_cast<long long>(base * fraction) + bonus) << "level " << level;
        }
        expectedTotal += pay;
        // The wallet's answer follows at once.
        for (size_t j = i + 1; j < run.events.size(); ++j)
            if (run.events[j]["type"] == "message" && run.events[j]["name"] == "UpdatedWallet") {
                EXPECT_EQ(run.events[j]["fields"]["standard"].get<long long>(), expectedTotal);
                break;
            }
    }
    cash = expectedTotal;
}

}  // namespace

TEST(WorkingDays, ThreeDaysWithTheirPopupsAndTwoRestartsLeaveNobodyStuck) {
    fs::path folder = fs::temp_directory_path() / ("vr-e2e-days-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    long long cash = 100;

    // --- First start and three days ---
    {
        ProgramStart run(folder, "days", threeDays);
        ASSERT_EQ(run.status, 0) << run.output;
        auto store = engine::KeyValueStore::Open(folder / "data");
        EXPECT_EQ(store->GetInt("GamesPlayed"), 12);
        EXPECT_EQ(store->GetInt("CurrentDay"), 4);
        // Day 3's screen was up when the program quit.
        EXPECT_EQ(store->GetInt("NewDay"), 1);
        EXPECT_EQ(store->GetInt("VIP"), 1);
        EXPECT_EQ(store->GetInt("GiftBox"), 0);
        EXPECT_EQ(store->GetInt("SpecialOffer"), 0 + 1) << "the first start arms the offer";
        const std::string owned = Owned(*store);
        EXPECT_TRUE(
            owned ==
                R"({"saveData":[{"name":"TG_01","purchased":true},{"name":"TG_08","purchased":true}]})" ||
            owned ==
                R"({"saveData":[{"name":"TG_01","purchased":true},{"name":"TG_09","purchased":true}]})")
            << owned;

        auto starts = run.Placements("rv_start");
        auto completes = run.Placements("rv_complete");
        ASSERT_EQ(starts.size(), 3u);
        ASSERT_EQ(completes.size(), 3u);
        const char* order[] = {"GiftBox", "TipJar", "VIP"};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(starts[i]["Placement"]["value"], order[i]);
            EXPECT_EQ(completes[i]["Placement"]["value"], order[i]);
            EXPECT_EQ(starts[i]["experiment_group"]["value"], "");
            EXPECT_EQ(completes[i]["experiment_group"]["value"], "");
        }
        EXPECT_EQ(starts[0]["Game"]["value"], 2);
        EXPECT_EQ(starts[1]["Day"]["value"], 1);
        EXPECT_EQ(starts[2]["Game"]["value"], 8);
        EXPECT_FALSE(starts[1].contains("Game"));

        // The VIP sent away left with nothing; the one served asked for a VIP tattoo.
        auto leaves = run.Of("message", "CharacterLeave");
        auto backs = run.Of("message", "BackFromDrwaing");
        ASSERT_EQ(backs.size(), 12u);
        ASSERT_EQ(leaves.size(), 13u);
        int sentAway = 0;
        for (auto& l : leaves) sentAway += l["fields"]["stars"] == 0 ? 1 : 0;
        EXPECT_EQ(sentAway, 1);
        // Day 3's VIP had not walked in yet when the program quit.
        EXPECT_EQ(run.Of("message", "ShowVIP").size(), 2u);
        EXPECT_EQ(run.Of("message", "VIPStart").size(), 1u);

        CheckPayments(run, cash, 9, true);
        EXPECT_EQ(store->GetString("StandardCurrency"), std::to_string(cash));
    }

    // --- Second start: the offer, the VIP back, the day end back ---
    {
        ProgramStart run(folder, "restart", restart);
        ASSERT_EQ(run.status, 0) << run.output;
        auto store = engine::KeyValueStore::Open(folder / "data");
        EXPECT_EQ(store->GetInt("GamesPlayed"), 13);
        EXPECT_EQ(store->GetInt("CurrentDay"), 5) << "the day end opened again after the level";
        EXPECT_EQ(store->GetInt("NewDay"), 0);
        EXPECT_EQ(store->GetInt("VIP"), 0);
        const std::string owned = Owned(*store);
        const bool dragon = owned.find(R"({"name":"TG_10","purchased":true})") != std::string::npos;
        const bool galaxy = owned.find(R"({"name":"TG_11","purchased":true})") != std::string::npos;
        EXPECT_NE(dragon, galaxy) << owned;
        EXPECT_EQ(store->GetString("SelectedTattooSkin"), dragon ? "DRAGON FANG" : "GALAXY");

        auto starts = run.Placements("rv_start");
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(starts[0]["Placement"]["value"], "VIP");
        EXPECT_EQ(starts[0]["Game"]["value"], 12);
        EXPECT_EQ(starts[1]["Placement"]["value"], "SpecialOffer");
        EXPECT_EQ(starts[1]["Game"]["value"], 13);
        EXPECT_EQ(run.Placements("rv_complete").size(), 2u);
        EXPECT_EQ(run.Of("message", "SpecialOfferActive").size(), 1u);
        EXPECT_EQ(run.Of("message", "ShowSpecialOffer").size(), 1u);
        EXPECT_EQ(run.Of("message", "SpecialOfferClaimed").size(), 1u);
        CheckPayments(run, cash, 1, false);
        EXPECT_EQ(store->GetString("StandardCurrency"), std::to_string(cash));
    }

    // --- Third start: nothing left to offer; a regular customer ---
    {
        ProgramStart run(folder, "again", again);
        ASSERT_EQ(run.status, 0) << run.output;
        auto store = engine::KeyValueStore::Open(folder / "data");
        EXPECT_EQ(store->GetInt("GamesPlayed"), 14);
        EXPECT_TRUE(run.Placements("rv_start").empty());
        EXPECT_EQ(run.Of("message", "ShowVIP").size(), 0u);
        CheckPayments(run, cash, 0, false);
    }
    fs::remove_all(folder);
}

// Forty levels from an empty folder: ten days with every pop-up answered, nothing stalls.
TEST(WorkingDays, TheBotPlaysTenDaysFromAnEmptyFolder) {
    e2e::ProgramRun run("ten-days", "seed 5\nframes 1\nautoplay 40\nframes 30\n");
    ASSERT_EQ(run.status, 0) << run.Output();
    auto store = engine::KeyValueStore::Open(run.Data());
    EXPECT_EQ(store->GetInt("GamesPlayed"), 40);
    EXPECT_EQ(store->GetInt("CurrentDay"), 11);
    EXPECT_EQ(run.Messages("ShowVIP").size(), 9u);
}
