/*
 * Checks how build settings given as JSON turn into values, empty fields and log lines. Parses run
 * inside LogLines, which gathers what the log receives during the call, so a test can hold the
 * returned settings against the number and wording of the lines. Parse keeps well-formed values
 * and leaves a malformed one empty, while Load gives up on the whole file when it holds no JSON
 * object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/BuildSettings.h"
#include "engine/storage/Files.h"

using namespace engine;

namespace {

// 40 + 40 + 6 characters make 86. Cutting one off gives 85, and adding a '-' restores the length
// with a refused character, so length and alphabet are tested apart.
const std::string key86 = std::string(40, 'A') + std::string(40, 'z') + "0_9_Q_";

// Takes lines of every kind, in the order they were logged. The listener refers to the local
// vector, so it has to be removed before the function returns.
std::vector<std::string> LogLines(const std::function<void()>& f) {
    std::vector<std::string> lines;
    Log::SetEcho(false);
    int id = Log::AddListener([&](LogKind, const std::string& t) { lines.push_back(t); });
    f();
    Log::RemoveListener(id);
    return lines;
}

}  // namespace

TEST(BuildSettings, FormsFollowTheTableOfSettings) {
    struct Case {
        bool (*form)(const std::string&);
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {BuildSettings::IsSdkKey, key86, true},
        {BuildSettings::IsSdkKey, key86.substr(1), false},
        {BuildSettings::IsSdkKey, key86.substr(1) + "-", false},
        {BuildSettings::IsAdUnitId, "0123456789abcdef", true},
        {BuildSettings::IsAdUnitId, "0123456789ABCDEF", false},
        {BuildSettings::IsAdUnitId, "0123456789abcdeg", false},
        {BuildSettings::IsAppToken, "abc123xyz789", true},
        {BuildSettings::IsAppToken, "abc123xyz78", false},
        {BuildSettings::IsAppToken, "abc123xyz78_", false},
        {BuildSettings::IsEventToken, "q1w2e3", true},
        {BuildSettings::IsEventToken, "Q1w2e3", false},
        {BuildSettings::IsStoreAddress, "https://example.org/app", true},
        {BuildSettings::IsStoreAddress, "https://", false},
        {BuildSettings::IsStoreAddress, "ftp://example.org", false},
        {BuildSettings::IsStoreAddress, "https://exa mple.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.form(c.text), c.ok) << c.text;
}

TEST(BuildSettings, KeepsWellFormedSettingsAndDropsEachMalformedOneWithALine) {
    // Three values are wrong in different ways: a text of the wrong form, a number where text
    // belongs, and one bad token inside the nested table, whose good neighbour must survive.
    std::string text = R"({"sdkKey": ")" + key86 + R"(",
        "bannerAdUnitId": "0123456789abcdef", "mrecAdUnitId": "short",
        "interstitialAdUnitId": "1111111111111111", "rewardedAdUnitId": 7,
        "attributionAppToken": "abc123xyz789",
        "attributionEventTokens": {"level_achieved_1": "aaaaa1", "level_achieved_5": "BAD"},
        "storeAddressAndroid": "https://example.org/store"})";
    BuildSettings s;
    auto lines = LogLines([&] { s = BuildSettings::Parse(text, "test.json"); });
    EXPECT_EQ(s.sdkKey, key86);
    EXPECT_EQ(s.bannerAdUnitId, "0123456789abcdef");
    EXPECT_EQ(s.mrecAdUnitId, "");
    EXPECT_EQ(s.rewardedAdUnitId, "");
    EXPECT_EQ(s.EventToken("level_achieved_1"), "aaaaa1");
    EXPECT_EQ(s.EventToken("level_achieved_5"), "");
    EXPECT_EQ(s.storeAddressAndroid, "https://example.org/store");
    // mrec, rewarded and level_achieved_5 malformed; one line for everything missing.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("test.json"), std::string::npos);
    EXPECT_NE(lines[0].find("mrecAdUnitId"), std::string::npos);
    EXPECT_NE(lines.back().find("storeAddressIos"), std::string::npos);
    EXPECT_NE(lines.back().find("watched_rewarded_10"), std::string::npos);
}

TEST(BuildSettings, AMissingOrBrokenFileDisablesEverythingWithOneLine) {
    auto folder = std::filesystem::temp_directory_path() / "vr-build-settings-test";
    std::filesystem::create_directories(folder);
    auto file = folder / "build-settings.json";
    // The null entry means no file at all, so it comes first and needs any leftover of an earlier
    // run gone; the later rounds write the file.
    std::filesystem::remove(file);
    for (const char* content : {static_cast<const char*>(nullptr), "{not json", "[1, 2]"}) {
        if (content) {
            ASSERT_TRUE(Files::WriteAtomically(file, std::string(content)));
        }
        BuildSettings s;
        auto lines = LogLines([&] { s = BuildSettings::Load(file); });
        // [1, 2] is valid JSON but not an object, and counts as broken too. Absent settings are
        // not listed on top of that.
        EXPECT_EQ(lines.size(), 1u) << (content ? content : "missing");
        EXPECT_TRUE(s.sdkKey.empty() && s.rewardedAdUnitId.empty() && s.storeAddressAndroid.empty());
    }
    std::filesystem::remove_all(folder);
}

TEST(BuildSettings, TheDataFolderLimitsAreWholeNumbersFromOneWithDefaults) {
    struct Case {
        const char* text;
        long long analytics;
        long long customers;
        size_t lines;  // error lines about the limits
    } cases[] = {
        {"{}", BuildSettings::defaultAnalyticsLogLimitBytes,
         BuildSettings::defaultSavedCustomersLimit, 0},
        {R"({"analyticsLogLimitBytes": 4096, "savedCustomersLimit": 1})", 4096, 1, 0},
        {R"({"analyticsLogLimitBytes": 0, "savedCustomersLimit": 2.5})",
         BuildSettings::defaultAnalyticsLogLimitBytes, BuildSettings::defaultSavedCustomersLimit,
         2},
        {R"({"analyticsLogLimitBytes": "1MB", "savedCustomersLimit": -3})",
         BuildSettings::defaultAnalyticsLogLimitBytes, BuildSettings::defaultSavedCustomersLimit,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BuildSettings s;
        auto lines = LogLines([&] { s = BuildSettings::Parse(c.text, "test"); });
        EXPECT_EQ(s.analyticsLogLimitBytes, c.analytics);
        EXPECT_EQ(s.savedCustomersLimit, c.customers);
        // Parse also logs the settings that these short texts lack, so the count takes just the
        // lines with "Limit" in them. An absent limit takes its default silently, while 0, 2.5, -3
        // or "1MB" costs one line each.
        size_t limitLines = 0;
        for (const auto& line : lines) limitLines += line.find("Limit") != std::string::npos;
        EXPECT_EQ(limitLines, c.lines);
    }
}
