#pragma once
// Runs the real program headless on a script in a fresh folder and reads back its trace.
//
// The folder (script, trace, output, data folder) goes when the run object does, unless the
// test failed: then it is kept and its path printed, so the trace and the store of the failing
// run can be read. Tests query the trace by event (Messages, Analytics, Ads, Find), never by
// log wording. Any broken contract the run logged fails the test.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using nlohmann::json;

// Where a trace names the run's own folder, this stands instead, so two runs compare.
inline const std::string runFolderMark = "<run>";

struct ProgramRun {
    fs::path folder;
    int status = -1;
    std::vector<json> events;
    // The trace as written, with the run folder's path replaced by runFolderMark.
    std::vector<std::string> lines;

    // The program that runs: the game, or the build of it that can be killed at a save point.
    std::string program = VR_PROGRAM;
    // Put before the command, as they are: environment settings for the program.
    std::string environment;

    // extraArgs go on the command line as they are (already quoted where needed).
    ProgramRun(const std::string& name, const std::string& script,
               const std::string& extraArgs = "")
        : ProgramRun(name) {
        Run(script, extraArgs);
    }
    // Only the folder; the test runs the program itself.
    explicit ProgramRun(const std::string& name) {
        std::string pattern = (fs::temp_directory_path() / ("vr-e2e-" + name + "-XXXXXX"));
        if (!mkdtemp(pattern.data())) {
            ADD_FAILURE() << "cannot make a run folder from " << pattern;
            return;
        }
        folder = pattern;
        fs::create_directories(folder / "data");
    }
    // Runs the program again on the same data folder, as a player starting the game again;
    // the status and the trace are then the new run's.
    void Run(const std::string& script, const std::string& extraArgs = "") {
        std::ofstream(folder / "script.txt") << script;
        std::string command = environment + " '" + program + "' --headless --script '" +
                              (folder / "script.txt").string() + "' --trace '" +
                              (folder / "trace.jsonl").string() + "' --data-dir '" +
                              Data().string() + "' " + extraArgs + " > '" +
                              (folder / "out.txt").string() + "' 2>&1";
        int raw = std::system(command.c_str());
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        // Whatever a run did, and however it ended, the store it leaves must be sound.
        std::string integrity = Integrity();
        if (integrity != "ok") ADD_FAILURE() << "the store fails its integrity check: " << integrity;
        events.clear();
        lines.clear();
        std::ifstream in(folder / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            json event = json::parse(line, nullptr, false);
            if (!event.is_object()) {
                ADD_FAILURE() << "a trace line that is not an event: " << line;
                continue;
            }
            events.push_back(std::move(event));
            lines.push_back(Normalised(line));
        }
    }
    ~ProgramRun() {
        if (folder.empty()) return;
        // A broken contract (VR_ASSERT) is logged once for a player; for a test it is a failure.
        for (const std::string& text : Logs("Assert")) ADD_FAILURE() << text;
        if (::testing::Test::HasFailure()) {
            std::cerr << "e2e: the failing run's folder is kept: " << folder.string() << "\n";
            return;
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    fs::path Data() const { return folder / "data"; }
    // SQLite's full integrity check of the data folder's store: "ok", or what is wrong. No
    // store at all is sound.
    std::string Integrity() const {
        const fs::path file = Data() / "progress.sqlite3";
        std::error_code error;
        if (!fs::exists(file, error)) return "ok";
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            std::string why = sqlite3_errmsg(db);
            sqlite3_close(db);
            return "cannot open: " + why;
        }
        std::string answer;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                answer += (answer.empty() ? "" : "; ") +
                          std::string(text ? reinterpret_cast<const char*>(text) : "");
            }
        } else {
            answer = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return answer;
    }
    // What the program printed, for failure messages.
    std::string Output() const { return Text(folder / "out.txt"); }

    std::vector<json> Messages(const std::string& name) const {
        return Of("message", name, "fields");
    }
    std::vector<json> Analytics(const std::string& name) const {
        return Of("analytics", name, "params");
    }
    // The index of the first event at or after `from` that matches, or events.size().
    size_t Find(const std::function<bool(const json&)>& match, size_t from = 0) const {
        for (size_t i = from; i < events.size(); ++i)
            if (match(events[i])) return i;
        return events.size();
    }
    // The ad stand-in's step of that format ("interstitial", "rewarded", "banner", ...).
    size_t FindAd(const std::string& format, const std::string& phase, size_t from = 0) const {
        return Find([&](const json& e) {
            return e.value("type", "") == "ad" && e.value("format", "") == format &&
                   e.value("phase", "") == phase;
        }, from);
    }
    // Log lines of a kind ("Error", "Assert", ...), for checks that none was written.
    std::vector<std::string> Logs(const std::string& kind) const {
        std::vector<std::string> out;
        for (const json& e : events)
            if (e.value("type", "") == "log" && e.value("kind", "") == kind)
                out.push_back(e.value("text", ""));
        return out;
    }
    // FNV-1a over the normalised trace, one line after another: the same for every build of
    // the same behaviour.
    uint64_t TraceHash() const {
        uint64_t h = 14695981039346656037ull;
        for (const std::string& line : lines)
            for (char c : line + "\n") {
                h ^= static_cast<unsigned char>(c);
                h *= 1099511628211ull;
            }
        return h;
    }
    static std::string Text(const fs::path& file) {
        std::stringstream s;
        s << std::ifstream(file).rdbuf();
        return s.str();
    }

private:
    std::string Normalised(std::string line) const {
        const std::string path = folder.string();
        for (size_t at = line.find(path); at != std::string::npos; at = line.find(path, at))
            line.replace(at, path.size(), runFolderMark);
        return line;
    }
    std::vector<json> Of(const char* type, const std::string& name, const char* field) const {
        std::vector<json> out;
        for (auto& e : events)
            if (e.value("type", "") == type && e.value("name", "") == name) out.push_back(e[field]);
        return out;
    }
};

}  // namespace e2e
