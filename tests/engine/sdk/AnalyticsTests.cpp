/*
 * Covers the analytics log, which writes each permitted event as one JSON line to a file and sends
 * the same record to the engine's trace, and the social and attribution services that write
 * through it. The Analytics fixture gives each test its own folder, a collected trace and a
 * consent switch that the log asks before writing. The later tests deal with the file itself: a
 * line cut short by an interrupted write, a disk that fills up, and rotation at a size limit.
 * Those read the file as raw text, since a torn line is not valid JSON.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iterator>
#include <memory>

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
#include "engine/sdk/BuildSettings.h"
#include "engine/sdk/SocialSdk.h"

using namespace engine;

namespace {

// An engine with the analytics log in a fresh folder, its trace collected.
struct Analytics {
    std::filesystem::path folder;
    Engine engine;
    std::vector<nlohmann::json> traced;
    bool consent = true;
    // Declared last because its initialiser uses both the folder and the engine, and members are
    // built in the order of declaration.
    AnalyticsLog& log;

    // The folder is named after the running test, so tests do not share a file. It is emptied
    // before the first write, which keeps lines left by an earlier run out of the counts.
    Analytics()
        : folder(std::filesystem::temp_directory_path() /
                 ("vr-analytics-" + std::string(::testing::UnitTest::GetInstance()
                                                    ->current_test_info()->name()))),
          log(AnalyticsLog::Install(engine, folder)) {
        Log::SetEcho(false);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine.SetTraceSink([this](const nlohmann::json& j) { traced.push_back(j); });
        // The gate reads the flag at each call, so a test can withdraw consent midway by changing
        // the bool.
        log.consentGate = [this] { return consent; };
    }
    ~Analytics() { std::filesystem::remove_all(folder); }

    // Parsing throws on a line that is not JSON, so use this only where every line is expected to
    // be whole; RawLines serves the others. A missing file gives an empty list.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(folder / AnalyticsLog::fileName);
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

}  // namespace

// The single step of 0.5 s is what the record's time must show. The C++ type of a parameter picks
// its type label: 3 is written as "int" and 2.0f as "float".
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

// A missing gate counts as a refusal, the same as one that returns false. Refused events reach
// neither the file, which is not even created, nor the trace.
TEST(AnalyticsLog, WithoutConsentOrWithoutAGateNothingIsWrittenAnywhere) {
    Analytics a;
    a.consent = false;
    EXPECT_FALSE(a.log.Write("event", "Fill", {}));
    a.log.consentGate = nullptr;
    EXPECT_FALSE(a.log.Write("event", "Fill", {}));
    EXPECT_FALSE(std::filesystem::exists(a.folder / AnalyticsLog::fileName));
    EXPECT_TRUE(a.traced.empty());
}

// A second log on the same folder stands in for the next run of the program; it has to add to the
// existing line and not replace it.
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

// A directory at the log's path makes opening the file fail. Two writes give one error, so a
// lasting fault does not flood the log, and both records still reach the trace.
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

// The completion callback waits for the next step and is called even when initialisation fails, so
// a caller must ask IsInitialized for the outcome. The event is written all the same.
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

// Starting without a token has no effect, so Start is called again after Configure. Of the four
// tracked events only the second is written: the others lack a started service, a name or consent.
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

namespace {

// Keeps each line as text, including a last one that has no newline, so that torn lines can be
// counted and compared.
std::vector<std::string> RawLines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// With exceptions turned off, a failed parse yields a discarded value, which is not an object. A
// torn line therefore gives false instead of throwing.
bool IsRecord(const std::string& line) {
    return nlohmann::json::parse(line, nullptr, false).is_object();
}

}  // namespace

TEST(AnalyticsLog, ATornLastLineIsEndedWhenTheLogOpensSoTheNextLineStandsAlone) {
    Analytics a;
    const auto file = a.folder / AnalyticsLog::fileName;
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // log reopens it. The second record is cut short and has no newline.
    std::ofstream(file) << "{\"kind\":\"event\",\"name\":\"Whole\"}\n{\"kind\":\"ev";
    AnalyticsLog reopened(a.engine, a.folder);
    reopened.consentGate = [] { return true; };
    reopened.Write("event", "Next", {});
    auto lines = RawLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(IsRecord(lines[0]));
    // The fragment is kept as it was and only ended with a newline; otherwise "Next" would be
    // joined to it and both would be unreadable.
    EXPECT_EQ(lines[1], "{\"kind\":\"ev");
    ASSERT_TRUE(IsRecord(lines[2])) << lines[2];
    EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "Next");
}

TEST(AnalyticsLog, APartialAppendOnAFullDiskIsLoggedOnceAndTheNextLineStandsAlone) {
    Analytics a;
    const auto file = a.folder / AnalyticsLog::fileName;
    a.log.Write("event", "Before", {});
    // The file size limit applies to a whole process, so it is lowered in a child and the test
    // runner keeps its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Once it is
        // ignored, the write fails with an error that the log can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        int errors = 0;
        Log::AddListener([&](LogKind kind, const std::string&) {
            if (kind == LogKind::Error) ++errors;
        });
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // Room for part of the next line only, as on a disk that fills up mid-write.
        rlimit tight = old;
        // Twenty bytes of room are far fewer than the 200 characters of padding, so the record is
        // cut partway. Only the soft limit is lowered, which lets the child raise it again later.
        tight.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(file) + 20);
        setrlimit(RLIMIT_FSIZE, &tight);
        bool torn = a.log.Write("event", "Torn", {{"padding", std::string(200, 'p')}});
        bool refused = a.log.Write("event", "Refused", {});
        setrlimit(RLIMIT_FSIZE, &old);
        bool after = a.log.Write("event", "After", {});
        // Leaves without running destructors, because the child's copy of the fixture would delete
        // the folder that the parent still has to read. Two failed writes must have logged just
        // one error.
        std::_Exit(!torn && !refused && after && errors == 1 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto lines = RawLines(file);
    // The lines are "Before", the fragment and "After"; the refused event added none.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "Before");
    EXPECT_FALSE(IsRecord(lines[1]));
    ASSERT_TRUE(IsRecord(lines[2])) << lines[2];
    EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "After");
}

// Twelve events exceed 400 bytes together, so the log has to start a new file on the way. Both
// files must stay within the limit and hold whole lines only, which means that a record is not
// split between them.
TEST(AnalyticsLog, TheLogIsRotatedAtItsLimitKeepingOneOlderFile) {
    Analytics a;
    BuildSettings settings;
    settings.analyticsLogLimitBytes = 400;
    a.engine.Set(std::make_unique<BuildSettings>(settings));
    for (int i = 0; i < 12; ++i) a.log.Write("event", "Level " + std::to_string(i), {});
    const auto file = a.folder / AnalyticsLog::fileName;
    EXPECT_LE(std::filesystem::file_size(file), 400u);
    EXPECT_LE(std::filesystem::file_size(a.log.OlderFilePath()), 400u);
    auto older = RawLines(a.log.OlderFilePath());
    auto newer = RawLines(file);
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    for (const auto& line : older) EXPECT_TRUE(IsRecord(line)) << line;
    for (const auto& line : newer) EXPECT_TRUE(IsRecord(line)) << line;
    // The newest line is last in the newer file and the older file ends where it begins.
    EXPECT_EQ(nlohmann::json::parse(newer.back())["name"], "Level 11");
    const std::string first = nlohmann::json::parse(newer.front())["name"];
    // Skips the six characters of "Level ". If the newer file begins with "Level 7", the older one
    // must end with "Level 6", so no event is lost or repeated at the change.
    const int firstNewer = std::stoi(first.substr(6));
    EXPECT_EQ(nlohmann::json::parse(older.back())["name"],
              "Level " + std::to_string(firstNewer - 1));
    // Counts the folder's entries: the current file and one older file, with nothing else left
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(a.folder),
                            std::filesystem::directory_iterator()),
              2);
}
