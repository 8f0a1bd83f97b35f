#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/SocialSdk.h"

using namespace engine;

namespace {

// An engine with the analytics log in a fresh folder, its trace collected.
struct Analytics {
    std::filesystem::path folder;
    Engine engine;
    std::vector<nlohmann::json> traced;
    bool consent = true;
    AnalyticsLog& log;

    Analytics()
        : folder(std::filesystem::temp_directory_path() /
                 ("vr-analytics-" + std::string(::testing::UnitTest::GetInstance()
                                                    ->current_test_info()->name()))),
          log(AnalyticsLog::Install(engine, folder)) {
        Log::SetEcho(false);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine.SetTraceSink([this](const nlohmann::json& j) { traced.push_back(j); });
        log.consentGate = [this] { return consent; };
    }
    ~Analytics() { std::filesystem::remove_all(folder); }

    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(folder / AnalyticsLog::fileName);
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

}  // namespace

TEST(AnalyticsLog, AnEventIsOneLineWithTypedParametersAndTheSameRecordInTheTrace) {
    Analytics a;
    a.engine.Step(0.5);
    a.log.Write("event", "Level Achieved",
                {{"Level", 3}, {"Rank", 2.0f}, {"Content ID", std::string("Rose")}});
    auto lines = a.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "event");
    EXPECT_EQ(lines[0]["name"], "Level Achieved");
    EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), 0.5);
    EXPECT_EQ(lines[0]["params"]["Level"], (nlohmann::json{{"type", "int"}, {"value", 3}}));
    EXPECT_EQ(lines[0]["params"]["Rank"]["type"], "float");
    EXPECT_EQ(lines[0]["params"]["Content ID"]["value"], "Rose");
    ASSERT_EQ(a.traced.size(), 1u);
    EXPECT_EQ(a.traced[0]["type"], "analytics");
    EXPECT_EQ(a.traced[0]["name"], "Level Achieved");
    EXPECT_EQ(a.traced[0]["params"], lines[0]["params"]);
}

TEST(AnalyticsLog, WithoutConsentOrWithoutAGateNothingIsWrittenAnywhere) {
    Analytics a;
    a.consent = false;
    EXPECT_FALSE(a.log.Write("event", "Fill", {}));
    a.log.consentGate = nullptr;
    EXPECT_FALSE(a.log.Write("event", "Fill", {}));
    EXPECT_FALSE(std::filesystem::exists(a.folder / AnalyticsLog::fileName));
    EXPECT_TRUE(a.traced.empty());
}

TEST(AnalyticsLog, LinesAreAppendedAcrossRuns) {
    Analytics a;
    a.log.Write("event", "First", {});
    AnalyticsLog second(a.engine, a.folder);
    second.consentGate = [] { return true; };
    second.Write("milestone", "abc123", {});
    auto lines = a.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["kind"], "milestone");
}

TEST(AnalyticsLog, AnUnwritableFileLogsOneLineAndStillTraces) {
    Analytics a;
    std::filesystem::create_directories(a.folder / AnalyticsLog::fileName);  // a folder in its way
    int errors = 0;
    int id = Log::AddListener([&](LogKind kind, const std::string&) {
        if (kind == LogKind::Error) ++errors;
    });
    a.log.Write("event", "A", {});
    a.log.Write("event", "B", {});
    Log::RemoveListener(id);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(a.traced.size(), 2u);
}

TEST(SocialSdk, InitialisesOnTheNextFrameAndLogsEventsEitherWay) {
    Analytics a;
    SocialSdk& social = SocialSdk::Install(a.engine);
    social.failInitialization = true;
    bool completed = false;
    social.Init([&] { completed = true; }, nullptr);
    EXPECT_FALSE(completed);
    a.engine.Step(1.0 / 60);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(social.IsInitialized());
    social.LogAppEvent("Customer Returned", std::nullopt, {});
    EXPECT_EQ(a.Lines().size(), 1u);
}

TEST(Attribution, TracksMilestonesOnlyOnceStartedWithAToken) {
    Analytics a;
    Attribution& attribution = Attribution::Install(a.engine);
    attribution.Start();
    EXPECT_FALSE(attribution.TrackEvent("q1w2e3"));
    attribution.Configure({"abc123xyz789"});
    attribution.Start();
    EXPECT_TRUE(attribution.TrackEvent("q1w2e3"));
    EXPECT_FALSE(attribution.TrackEvent(""));
    a.consent = false;
    EXPECT_FALSE(attribution.TrackEvent("q1w2e3"));
    auto lines = a.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "q1w2e3");
    EXPECT_EQ(lines[0]["kind"], "milestone");
}
