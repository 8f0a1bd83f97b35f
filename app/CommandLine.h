#pragma once
// The vellum-row command line. Parsing never exits; it returns the options or one clear line
// saying what is wrong, and main turns that into exit status 2.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
    bool help = false;
    bool headless = false;
    // The bot plays a few levels in the window.
    bool demo = false;
    std::string script;
    std::string trace;
    // Each windowed frame's end and cost, a line a frame (benchmarks).
    std::string frameTimes;
    std::string dataDir;
    std::optional<uint64_t> seed;
    std::string record;
    std::string replay;
    std::string screenshot;
    int screenshotFrames = 5;
    // The outside services' stand-ins.
    std::optional<int> consent;              // consent-dialog state: 0, 1 or 2
    std::vector<std::pair<std::string, std::string>> remote;  // remote variables
    bool online = false;
    std::string settings;                    // build settings file
    // Screen pixels off the left, bottom, right and top of the window's safe area, to play a
    // phone's notch and home bar.
    std::optional<std::array<float, 4>> safeArea;

    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
