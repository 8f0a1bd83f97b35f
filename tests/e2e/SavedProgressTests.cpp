// Saved progress through the real program: a kill at any save point of a level's Play leaves
// the level recorded whole or not at all and the next start goes on from there; one game per
// data folder; files named on the command line are read only when they are plain files of a
// sane size; a file-size limit makes writes fail without stopping the game.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "SavedValues.h"

#include "engine/storage/FolderLock.h"
#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// The fourth tattoo of a day: its Play also ends the day (the day flags, the next day) and
// pays, so one action writes most of what a level can write. Interstitials stay unloaded so no
// ad card waits between the taps.
const std::string toFourthResults = R"(seed 5
ads unready interstitial
kv set LvlDone int 2
kv set GamesPlayed int 3
kv set ConsentDialogDisplayed int 1
frames 1
until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 10
click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo
until active Canvas/DrawingScreen 20
autodraw 1
until active Canvas/CompleteToast/Content/ContinueBtn 20
click Canvas/CompleteToast/Content/ContinueBtn
until active Canvas/CompleteToast/Content/PlayBtn 10
)";
const std::string playAndQuit = "click Canvas/CompleteToast/Content/PlayBtn\nquit\n";

// What a level's Play changes in the store.
const char* const levelKeys[] = {"GamesPlayed", "LvlDone",   "TotalStars", "StandardCurrency",
                                 "NewDay",      "VIP",       "GiftBox",    "CurrentDay"};

using e2e::Describe;
using e2e::Lines;
using e2e::Values;

Values LevelValues(const fs::path& data) { return e2e::ReadValues(data, levelKeys); }

struct SavedDrawings {
    int whole = 0;
    int broken = 0;
    int leftovers = 0;
};

// The customer folders under /TDS/: whole ones hold "Setup", one picture and its stroke log.
SavedDrawings Drawings(const fs::path& data) {
    SavedDrawings found;
    std::error_code error;
    for (fs::directory_iterator it(data / "TDS", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() != 32) {
            ++found.leftovers;
            continue;
        }
        int files = 0;
        bool setup = false;
        bool strokes = false;
        for (const auto& file : fs::directory_iterator(it->path())) {
            ++files;
            if (file.path().filename() == "Setup") setup = fs::file_size(file.path()) > 0;
            if (file.path().extension() == ".strokes") strokes = fs::file_size(file.path()) > 0;
            if (file.path().filename().string().find(".tmp-") != std::string::npos)
                ++found.leftovers;
        }
        (files == 3 && setup && strokes ? found.whole : found.broken) += 1;
    }
    return found;
}

TEST(SavedProgress, AKillAtAnySavePointOfALevelsPlayRecordsItWholeOrNotAtAllAndPlayGoesOn) {
    // The save points before Play, then those of Play itself, in the order they are reached.
    e2e::ProgramRun before("crash-before");
    before.program = VR_FAULT_PROGRAM;
    before.environment = "VR_SAVE_POINT_LOG='" + (before.folder / "points").string() + "'";
    before.Run(toFourthResults + "quit\n");
    ASSERT_EQ(before.status, 0) << before.Output();
    const Values unrecorded = LevelValues(before.Data());

    // The worker is slowed down in the runs with Play, as on a slow disk, so a Play that does
    // not wait for the drawing's files before its commit shows in the points' order.
    const std::string slowWorker = "VR_SLOW_WORKER_MS=60 ";
    e2e::ProgramRun whole("crash-whole");
    whole.program = VR_FAULT_PROGRAM;
    whole.environment =
        slowWorker + "VR_SAVE_POINT_LOG='" + (whole.folder / "points").string() + "'";
    whole.Run(toFourthResults + playAndQuit);
    ASSERT_EQ(whole.status, 0) << whole.Output();
    const Values recorded = LevelValues(whole.Data());
    ASSERT_NE(recorded, unrecorded);
    ASSERT_EQ(Drawings(whole.Data()).whole, 1);

    const std::vector<std::string> startPoints = Lines(before.folder / "points");
    const std::vector<std::string> points = Lines(whole.folder / "points");
    ASSERT_GT(points.size(), startPoints.size());
    const std::vector<std::string> playPoints(points.begin() + long(startPoints.size()),
                                              points.end());
    // The drawing's files (its picture, its "Setup", its stroke log) are written aside while
    // the result shows, so Play itself is one commit for the level and then only renames: the
    // picture and its stroke log to their names, the folder into place.
    EXPECT_EQ(std::count(startPoints.begin(), startPoints.end(), "file write"), 3);
    EXPECT_EQ(playPoints, (std::vector<std::string>{"store commit", "file move", "file move",
                                                     "file move"}));

    for (size_t i = startPoints.size() + 1; i <= points.size(); ++i) {
        const std::string point = points[i - 1];
        SCOPED_TRACE("killed at save point " + std::to_string(i) + ", " + point);
        e2e::ProgramRun run("crash-" + std::to_string(i));
        run.program = VR_FAULT_PROGRAM;
        run.environment = slowWorker + "VR_KILL_AT_SAVE_POINT=" + std::to_string(i);
        run.Run(toFourthResults + playAndQuit);
        // The shell reports the kill as 128 + the signal.
        ASSERT_EQ(run.status, 128 + SIGKILL) << "the program was not killed\n" << run.Output();

        const Values left = LevelValues(run.Data());
        const bool isRecorded = left == recorded;
        EXPECT_TRUE(isRecorded || left == unrecorded) << "a level half recorded: "
                                                      << Describe(left);
        SavedDrawings drawings = Drawings(run.Data());
        EXPECT_EQ(drawings.broken, 0);
        EXPECT_LE(drawings.whole, isRecorded ? 1 : 0);

        // The next start clears what the save left and goes on from what was recorded.
        run.program = VR_PROGRAM;
        run.environment.clear();
        run.Run("frames 1\nautoplay 1 1\nframes 60\n");
        ASSERT_EQ(run.status, 0) << run.Output();
        const Values next = LevelValues(run.Data());
        EXPECT_EQ(std::stoi(next.at("LvlDone")), std::stoi(left.at("LvlDone")) + 1);
        EXPECT_EQ(std::stoi(next.at("GamesPlayed")), std::stoi(left.at("GamesPlayed")) + 1);
        drawings = Drawings(run.Data());
        EXPECT_EQ(drawings.leftovers, 0);
        EXPECT_EQ(drawings.broken, 0);
    }
}

TEST(SavedProgress, ASecondGameOnAFolderInUseIsRefusedUntilTheFirstHasGone) {
    e2e::ProgramRun run("locked");
    {
        // Held the way a running game holds it.
        std::string error;
        std::optional<engine::FolderLock> first = engine::FolderLock::Acquire(run.Data(), error);
        ASSERT_TRUE(first.has_value()) << error;
        run.Run("frames 1\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.Output().find("is in use by another vellum-row"), std::string::npos)
            << run.Output();
        EXPECT_NE(run.Output().find(run.Data().string()), std::string::npos) << run.Output();
        EXPECT_FALSE(fs::exists(run.Data() / engine::KeyValueStore::fileName));
    }
    // A holder that dies without letting go frees the folder all the same.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        std::optional<engine::FolderLock> held = engine::FolderLock::Acquire(run.Data(), error);
        ::kill(::getpid(), SIGKILL);
        std::_Exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    run.Run("frames 1\n");
    EXPECT_EQ(run.status, 0) << run.Output();
}

TEST(SavedProgress, OnlyPlainFilesOfASaneSizeAreReadFromTheCommandLine) {
    e2e::ProgramRun run("inputs");
    const fs::path big = run.folder / "big.txt";
    std::ofstream(big) << "frames 1\n";
    fs::resize_file(big, (std::uintmax_t{16} << 20) + 1);
    const fs::path script = run.folder / "ok.txt";
    std::ofstream(script) << "frames 1\n";
    struct Case {
        std::string arguments;
        std::string says;
    } cases[] = {
        {"--headless --script /dev/zero", "cannot read script /dev/zero: is not a regular file"},
        {"--headless --script '" + run.folder.string() + "'", "is a folder"},
        {"--headless --script '" + big.string() + "'", "is larger than 16777216 bytes"},
        {"--replay '" + run.folder.string() + "' --headless", "cannot read recording"},
        {"--replay /dev/zero --headless", "is not a regular file"},
        {"--headless --script '" + script.string() + "' --settings '" + run.folder.string() + "'",
         "cannot read settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string output = (run.folder / "out.txt").string();
        std::string command = std::string("'") + VR_PROGRAM + "' " + c.arguments +
                              " --data-dir '" + run.Data().string() + "' > '" + output +
                              "' 2>&1";
        int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 2);
        EXPECT_NE(e2e::ProgramRun::Text(output).find(c.says), std::string::npos)
            << e2e::ProgramRun::Text(output);
    }
}

// Runs the program with every file it writes limited to `bytes`, as RLIMIT_FSIZE does; the
// exit status, or -1 when a signal ended it.
int RunUnderFileSizeLimit(const e2e::ProgramRun& run, const fs::path& script, rlim_t bytes,
                          const fs::path& output) {
    pid_t child = fork();
    if (child < 0) return -2;
    if (child == 0) {
        int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string data = run.Data().string();
        ::execl(VR_PROGRAM, VR_PROGRAM, "--headless", "--script", script.c_str(), "--data-dir",
                data.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SavedProgress, UnderAFileSizeLimitWritesFailWithLogLinesAndTheGameRunsOnAndSavesLater) {
    e2e::ProgramRun run("size-limit");
    run.Run("frames 1\nautoplay 1 1\n");
    ASSERT_EQ(run.status, 0) << run.Output();
    const int levels = std::stoi(LevelValues(run.Data()).at("LvlDone"));

    // Room for the store to open, not for a level's writes.
    const fs::path script = run.folder / "level.txt";
    std::ofstream(script) << "frames 1\nautoplay 1 1\n";
    const fs::path output = run.folder / "limited.txt";
    EXPECT_EQ(RunUnderFileSizeLimit(run, script, 40960, output), 0)
        << e2e::ProgramRun::Text(output);
    const std::string limited = e2e::ProgramRun::Text(output);
    EXPECT_NE(limited.find("Cannot save"), std::string::npos) << limited;
    EXPECT_EQ(limited.find("Cannot open saved progress"), std::string::npos) << limited;
    EXPECT_EQ(run.Integrity(), "ok");
    const int afterLimit = std::stoi(LevelValues(run.Data()).at("LvlDone"));
    EXPECT_TRUE(afterLimit == levels || afterLimit == levels + 1) << afterLimit;

    // With room again, the next level is saved.
    run.Run("frames 1\nautoplay 1 1\n");
    ASSERT_EQ(run.status, 0) << run.Output();
    EXPECT_EQ(std::stoi(LevelValues(run.Data()).at("LvlDone")), afterLimit + 1);
}

void Sql(const fs::path& data, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open((data / engine::KeyValueStore::fileName).c_str(), &db);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << sql << ": " << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

std::string Stored(const fs::path& data, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open((data / engine::KeyValueStore::fileName).c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::string value = "(absent)";
    sqlite3_prepare_v2(db, "SELECT quote(value) FROM kv WHERE key = ?1", -1, &statement,
                       nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// A store as this build writes it, with one row per value; `extra` goes after it.
std::string Store(const std::string& rows, const std::string& extra = "") {
    return "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
           "INSERT INTO kv VALUES ('ConsentDialogDisplayed', 'int', 1), ('LvlDone', 'int', 5)" +
           rows + ";" + extra;
}

// What each start makes of a damaged store or value: the error lines it writes, and what it
// keeps. Each case starts the game on its store and plays one level (or none).
TEST(SavedProgress, EachStartReportsADamagedStoreOrValueOnceAndKeepsWhatItCan) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& data)> damage;
        bool playLevel;
        // Texts the start's error lines contain, one line each; nothing else is an error.
        std::vector<std::string> errors;
        // Stored values afterwards, as SQLite quotes them.
        std::map<std::string, std::string> stored;
    } cases[] = {
        {"not a database",
         [](const fs::path& data) {
             std::ofstream(data / engine::KeyValueStore::fileName) << std::string(5000, 'x');
         },
         true, {"is damaged (file is not a database); moved it to"}, {{"LvlDone", "1"}}},
        {"a table with a column of its own",
         [](const fs::path& data) {
             Sql(data, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT, value, note);"
                       "INSERT INTO kv VALUES ('ConsentDialogDisplayed', 'int', 1, NULL),"
                       "('LvlDone', 'int', 5, 'kept by another tool')");
         },
         true, {}, {{"LvlDone", "6"}}},
        {"text where the level count belongs, read at every start",
         [](const fs::path& data) {
             Sql(data, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                       "value); INSERT INTO kv VALUES ('ConsentDialogDisplayed', 'int', 1), "
                       "('LvlDone', 'int', 'five')");
         },
         false, {"'LvlDone'"}, {{"LvlDone", "'five'"}}},
        // A counter the level really advances counts on from its default.
        {"text where a counter belongs, then a level",
         [](const fs::path& data) { Sql(data, Store(", ('GamesPlayed', 'int', 'seven')")); },
         true, {"'GamesPlayed'"}, {{"GamesPlayed", "1"}, {"LvlDone", "6"}}},
        {"a fraction and a number outside 32 bits, then a level",
         [](const fs::path& data) {
             Sql(data, Store(", ('RND', 'int', 3.5), ('TotalStars', 'int', 99999999999)"));
         },
         true, {"'RND'", "'TotalStars'"}, {{"RND", "3.5"}, {"LvlDone", "6"}}},
        {"counters at the 32-bit limit",
         [](const fs::path& data) {
             Sql(data, Store(", ('TotalStars', 'int', 2147483647), "
                             "('GamesPlayed', 'int', 2147483647)"));
         },
         true, {}, {{"TotalStars", "2147483647"}, {"GamesPlayed", "2147483647"}}},
        {"a tattoo group the catalogue does not have",
         [](const fs::path& data) { Sql(data, Store(", ('CurGroup', 'int', -3)")); },
         true, {"\"CurGroup\" is -3"}, {{"CurGroup", "0"}, {"LvlDone", "6"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::ProgramRun run(std::string("damaged-") + c.name);
        c.damage(run.Data());
        // Without a level, the start runs on past the splash into the studio.
        run.Run(c.playLevel ? "frames 1\nautoplay 1 1\nframes 30\n" : "frames 1\nframes 400\n");
        ASSERT_EQ(run.status, 0) << run.Output();
        // The store opens before the trace starts, so the error lines are read where the
        // program printed them.
        std::vector<std::string> errors;
        std::istringstream printed(run.Output());
        for (std::string line; std::getline(printed, line);)
            if (line.rfind("[Error]", 0) == 0) errors.push_back(line);
        EXPECT_EQ(errors.size(), c.errors.size()) << run.Output();
        for (const std::string& wanted : c.errors) {
            int lines = 0;
            for (const std::string& line : errors) lines += line.find(wanted) != std::string::npos;
            EXPECT_EQ(lines, 1) << wanted << "\n" << run.Output();
        }
        for (const auto& [key, value] : c.stored) EXPECT_EQ(Stored(run.Data(), key), value) << key;
    }
}

}  // namespace
