#include "app/Windowed.h"

#include "frontend/AdOverlay.h"

#include <iostream>
#include <optional>

#include "app/AppSetup.h"
#include "app/Recording.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/runner/ScriptRunner.h"
#include "frontend/Desktop.h"
#include "frontend/InputEvent.h"
#include "frontend/OffscreenRenderer.h"
#include "frontend/Recording.h"

bool OpenTrace(const CommandLine& options, std::ofstream& trace) {
    if (options.trace.empty()) return true;
    trace.open(options.trace, std::ios::trunc);
    if (!trace) {
        std::cerr << "vellum-row: cannot write trace " << options.trace << "\n";
        return false;
    }
    return true;
}

bool WriteScreenshot(engine::Engine& engine, const std::string& file) {
    std::string error;
    auto renderer = frontend::OffscreenRenderer::Create(1, 1, true, error);
    if (!renderer || !renderer->Screenshot(engine, file, error)) {
        std::cerr << "vellum-row: screenshot " << file << " failed: " << error << "\n";
        return false;
    }
    return true;
}

int RunWindowed(const CommandLine& given, const char* argv0) {
    CommandLine options = given;
    std::optional<frontend::Recording> replay;
    if (!options.replay.empty()) {
        replay = LoadReplay(options);
        if (!replay) return 2;
        options.seed = replay->seed;
    }
    std::optional<frontend::RecordingWriter> record;
    if (!options.record.empty()) {
        options.seed = SessionSeed(options);
        std::string error;
        record = frontend::RecordingWriter::Open(options.record, *options.seed, error);
        if (!record) {
            std::cerr << "vellum-row: " << error << "\n";
            return 2;
        }
    }
    std::ofstream traceFile;
    if (!OpenTrace(options, traceFile)) return 2;

    engine::Engine engine;
    engine::ScriptRunner runner(engine);
    std::string error;
    if (!SetUpGame(engine, options, argv0, error)) {
        std::cerr << "vellum-row: " << error << "\n";
        return 2;
    }
    frontend::DesktopOptions desktop;
    desktop.record = record ? &*record : nullptr;
    desktop.replay = replay ? &*replay : nullptr;
    // The trace starts with the first frame, as a replay's does, so the two can be compared.
    desktop.beforeFirstFrame = [&] {
        if (traceFile.is_open()) runner.TraceTo(&traceFile);
    };
    int frames = frontend::RunDesktop(engine, desktop, error);
    if (frames < 0) {
        std::cerr << "vellum-row: " << error << "\n";
        return 1;
    }
    return 0;
}

int RunScreenshot(const CommandLine& given, const char* argv0) {
    CommandLine options = given;
    std::optional<frontend::Recording> replay;
    if (!options.replay.empty()) {
        replay = LoadReplay(options);
        if (!replay) return 2;
        options.seed = replay->seed;
    }
    std::ofstream traceFile;
    if (!OpenTrace(options, traceFile)) return 2;
    engine::Engine engine;
    engine::ScriptRunner runner(engine);
    std::string error;
    if (!SetUpGame(engine, options, argv0, error)) {
        std::cerr << "vellum-row: " << error << "\n";
        return 2;
    }
    if (traceFile.is_open()) runner.TraceTo(&traceFile);
    engine::FixedStepClock clock;
    frontend::AdTapFilter adTaps;
    for (int i = 0; i < options.screenshotFrames; ++i) {
        if (replay && static_cast<size_t>(i) < replay->frames.size())
            frontend::PlayFrameWithOverlays(engine, replay->frames[static_cast<size_t>(i)],
                                            adTaps);
        else
            engine.Step(clock.Next());
    }
    return WriteScreenshot(engine, options.screenshot) ? 0 : 1;
}
