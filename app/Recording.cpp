/*
 * Plays a recorded session back without a window and picks seeds for sessions. The replay reads
 * the recording first, because its seed must be in the options before SetUpGame seeds the engine.
 * The recorded frames then go through the engine in order, until they run out or the game asks to
 * quit.
 */
#include "app/Recording.h"

#include "frontend/AdOverlay.h"

#include <fstream>
#include <iostream>
#include <random>

#include "app/AppSetup.h"
#include "app/Windowed.h"
#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/runner/ScriptRunner.h"
#include "frontend/InputEvent.h"

uint64_t SessionSeed(const CommandLine& options) {
    if (options.seed) return *options.seed;
    std::random_device device;
    // Two 32-bit draws fill the high and low halves. The mask clears the top bit, so the seed is
    // never negative when read as a signed 64-bit number.
    return (static_cast<uint64_t>(device()) << 32 | device()) & 0x7fffffffffffffffULL;
}

std::optional<frontend::Recording> LoadReplay(const CommandLine& options) {
    std::string error;
    auto recording = frontend::Recording::Read(options.replay, error);
    if (!recording) std::cerr << "vellum-row: " << error << "\n";
    return recording;
}

int RunReplayHeadless(const CommandLine& given, const char* argv0) {
    auto recording = LoadReplay(given);
    if (!recording) return 2;
    std::ofstream traceFile;
    if (!OpenTrace(given, traceFile)) return 2;
    CommandLine options = given;
    // The recorded seed replaces any --seed, since the same input on other random numbers would
    // play a different game.
    options.seed = recording->seed;

    engine::Engine engine;
    engine::ScriptRunner runner(engine);
    std::string error;
    if (!SetUpGame(engine, options, argv0, error)) {
        std::cerr << "vellum-row: " << error << "\n";
        return 2;
    }
    // The file is declared before the engine and the runner, so it is destroyed after them.
    if (traceFile.is_open()) runner.TraceTo(&traceFile);
    frontend::AdTapFilter adTaps;
    for (const frontend::InputFrame& frame : recording->frames) {
        frontend::PlayFrameWithOverlays(engine, frame, adTaps);
        if (engine.quitRequested || engine.platform().quitRequested) break;
    }
    if (!options.screenshot.empty() && !WriteScreenshot(engine, options.screenshot)) return 1;
    return 0;
}
