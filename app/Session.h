#pragma once
// The preamble every way of running vellum-row shares: the command line turned into the
// game's options (a replay's seed, a recording's fresh seed), the trace file opened, the
// engine set up with the game (game/setup/GameSetup.h) and the runner with the game's script
// commands. The run modes differ only in how frames are driven and shown.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/input/Recording.h"
#include "engine/storage/FolderLock.h"
#include "engine/runner/ScriptRunner.h"

// The largest script and recording read; a bigger file (or a folder, a device, a pipe) is
// refused with exit status 2 before anything starts.
inline constexpr std::size_t maxScriptBytes = std::size_t{16} << 20;
inline constexpr std::size_t maxRecordingBytes = std::size_t{256} << 20;

// Where the generated assets are: $VR_ASSET_DIR, else "assets" beside the program's folder.
std::filesystem::path FindAssetRoot(const char* argv0);

// The seed a session runs with: the one given, else a fresh one (a recording must know it).
uint64_t SessionSeed(const CommandLine& options);

// Renders the current frame offscreen to a PNG; prints one line and returns false on failure.
bool WriteScreenshot(engine::Engine& engine, const std::string& file);

class Session {
public:
    Session(const CommandLine& options, const char* argv0);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads --replay FILE, opens --trace FILE, takes the data folder (one game per folder) and
    // sets up the game. On failure prints one line and returns the exit status (2); nothing when the session can run. The trace starts at
    // once unless traceLater, when StartTrace begins it (the window's first frame).
    std::optional<int> Begin(bool traceLater = false);
    void StartTrace();

private:
    const char* argv0;
    // Before the engine, so the trace outlives everything that writes to it.
    std::ofstream traceFile;
    // Before the engine too: the folder stays ours until the store is closed.
    std::optional<engine::FolderLock> folderLock;

public:
    CommandLine options;
    std::optional<engine::Recording> replay;
    engine::Engine engine;
    engine::ScriptRunner runner{engine};
};
