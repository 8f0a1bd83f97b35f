/*
 * Carries a command line through to an engine that is ready to run. Begin works in a fixed order:
 * recording and seed, trace file, folder lock, then the game itself, and the first failure prints
 * a line and gives status 2. The run modes then drive the public engine and runner directly.
 * SessionSeed and FindAssetRoot feed the options handed to SetUpGame, and WriteScreenshot serves
 * runs that end in a picture.
 */
#include "app/Session.h"

#include <cstdlib>
#include <iostream>
#include <random>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "frontend/OffscreenRenderer.h"
#include "game/setup/GameSetup.h"

std::filesystem::path FindAssetRoot(const char* argv0) {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("VR_ASSET_DIR"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return exe.parent_path().parent_path() / "assets";
}

uint64_t SessionSeed(const CommandLine& options) {
    if (options.seed) return *options.seed;
    std::random_device device;
    // For example, halves 0xFFFFFFFF and 0x00000001 join to 0xFFFFFFFF00000001, and the mask
    // leaves 0x7FFFFFFF00000001.
    return (static_cast<uint64_t>(device()) << 32 | device()) & 0x7fffffffffffffffULL;
}

bool WriteScreenshot(engine::Engine& engine, const std::string& file) {
    std::string error;
    auto renderer = frontend::OffscreenRenderer::Create(1, 1, true, error);
    // The test stops at a failed Create, so error holds the reason from whichever step failed.
    if (!renderer || !renderer->Screenshot(engine, file, error)) {
        std::cerr << "vellum-row: screenshot " << file << " failed: " << error << "\n";
        return false;
    }
    return true;
}

Session::Session(const CommandLine& given, const char* argv0) : argv0(argv0), options(given) {
    // Added in the constructor because RunScript parses its script before it calls Begin.
    AddGameScriptCommands(runner);
    runner.SetScriptName(options.script);
}

std::optional<int> Session::Begin(bool traceLater) {
    std::string error;
    // Read before the trace is opened, so an unusable recording leaves an existing trace file as
    // it was.
    if (!options.replay.empty()) {
        std::optional<std::string> text =
            engine::Files::ReadInput(options.replay, maxRecordingBytes, error);
        if (!text) {
            std::cerr << "vellum-row: cannot read recording " << options.replay << ": " << error
                      << "\n";
            return 2;
        }
        replay = engine::Recording::Parse(*text, options.replay, error);
        if (!replay) {
            std::cerr << "vellum-row: " << error << "\n";
            return 2;
        }
        // Overrides --seed, and comes first when --record is given too, so a recording made of a
        // replay carries the replay's seed.
        options.seed = replay->seed;
    } else if (!options.record.empty()) {
        // Fixed here so that the game and the recording's header use the same number; RunWindowed
        // relies on it being set.
        options.seed = SessionSeed(options);
    }
    if (!options.trace.empty()) {
        // Opening empties the file at once, even if a later step of Begin fails.
        traceFile.open(options.trace, std::ios::trunc);
        if (!traceFile) {
            std::cerr << "vellum-row: cannot write trace " << options.trace << "\n";
            return 2;
        }
    }
    engine::DataFolder folder(options.dataDir);
    if (folder.Ensure()) {
        // Taken before SetUpGame, so a second game on the same folder is turned away before it
        // sets anything up there.
        folderLock = engine::FolderLock::Acquire(folder.Path(), error);
        if (!folderLock) {
            std::cerr << "vellum-row: " << error << "\n";
            return 2;
        }
    }
    GameOptions game;
    game.assetRoot = FindAssetRoot(argv0);
    game.dataDir = options.dataDir;
    game.consent = options.consent;
    game.remote = options.remote;
    game.online = options.online;
    game.settings = options.settings;
    game.seed = options.seed;
    game.demo = options.demo;
    game.safeAreaInsets = options.safeArea;
    if (!SetUpGame(engine, game, error)) {
        std::cerr << "vellum-row: " << error << "\n";
        return 2;
    }
    if (!traceLater) StartTrace();
    return std::nullopt;
}

void Session::StartTrace() {
    // Does nothing when no --trace was given, so callers need not check.
    if (traceFile.is_open()) runner.TraceTo(&traceFile);
}
