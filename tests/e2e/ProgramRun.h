#pragma once
// Runs the real program headless on a script in a fresh folder, and reads back its trace.
// The folder (script, trace, output, data folder) goes when the run object does.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using nlohmann::json;

struct ProgramRun {
    fs::path folder;
    int status = -1;
    std::vector<json> events;

    ProgramRun(const std::string& name, const std::string& script) {
        folder = fs::temp_directory_path() / ("vr-e2e-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        std::ofstream(folder / "script.txt") << script;
        std::string command = std::string("'") + VR_PROGRAM + "' --headless --script '" +
                              (folder / "script.txt").string() + "' --trace '" +
                              (folder / "trace.jsonl").string() + "' --data-dir '" +
                              (folder / "data").string() + "' > '" + (folder / "out.txt").string() +
                              "' 2>&1";
        status = std::system(command.c_str());
        std::ifstream in(folder / "trace.jsonl");
        for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
    }
    ~ProgramRun() { fs::remove_all(folder); }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    fs::path Data() const { return folder / "data"; }
    // What the program printed, for failure messages.
    std::string Output() const { return Text(folder / "out.txt"); }

    std::vector<json> Messages(const std::string& name) const {
        return Of("message", name, "fields");
    }
    std::vector<json> Analytics(const std::string& name) const {
        return Of("analytics", name, "params");
    }
    // The index of the first event at or after `from` whose log text contains the words.
    size_t FindLog(const std::string& words, size_t from = 0) const {
        for (size_t i = from; i < events.size(); ++i)
            if (events[i]["type"] == "log" &&
                events[i]["text"].get<std::string>().find(words) != std::string::npos)
                return i;
        return events.size();
    }
    static std::string Text(const fs::path& file) {
        std::stringstream s;
        s << std::ifstream(file).rdbuf();
        return s.str();
    }

private:
    std::vector<json> Of(const char* type, const std::string& name, const char* field) const {
        std::vector<json> out;
        for (auto& e : events)
            if (e["type"] == type && e["name"] == name) out.push_back(e[field]);
        return out;
    }
};

}  // namespace e2e
