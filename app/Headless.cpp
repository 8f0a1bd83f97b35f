/*
 * Runs a session with no window in three ways, each returning the program's exit status. A script
 * is handed to the session's runner, a recording is played frame by frame, and a screenshot run
 * steps a fixed number of frames. All of them call Session::Begin before the engine is stepped,
 * and return its status if it gives one. Pictures are drawn offscreen once the frames are done, or
 * during a script when it asks for one.
 */
#include "app/Headless.h"

#include <iostream>
#include <optional>
#include <string>

#include "app/Session.h"
#include "engine/core/Platform.h"
#include "engine/runner/InputPlayback.h"
#include "engine/sdk/AdCard.h"
#include "engine/sdk/RatingPrompt.h"
#include "engine/storage/Files.h"
#include "frontend/OffscreenRenderer.h"

int RunScript(const CommandLine& options, const char* argv0) {
    std::string readError;
    std::optional<std::string> text =
        engine::Files::ReadInput(options.script, maxScriptBytes, readError);
    if (!text) {
        std::cerr << "vellum-row: cannot read script " << options.script << ": " << readError
                  << "\n";
        return 2;
    }

    Session session(options, argv0);
    engine::ScriptRunner& runner = session.runner;
    // Made on the first screenshot, then kept, so its texture copies follow the game's.
    std::optional<frontend::OffscreenRenderer> offscreen;
    // The callback refers to locals of this function, so it may be called only while RunScript is
    // running. If Create fails, offscreen stays empty and the next screenshot tries again.
    runner.screenshot = [&session, &offscreen](const std::string& file, std::string& error) {
        if (!offscreen) offscreen = frontend::OffscreenRenderer::Create(1, 1, true, error);
        return offscreen && offscreen->Screenshot(session.engine, file, error);
    };
    std::string error;
    // Parsed before Begin, so a script that does not parse returns 1 before the trace file is
    // emptied or the data folder taken.
    auto lines = runner.Parse(*text, error);
    if (!lines) {
        std::cerr << options.script << ": " << error << "\n";
        return 1;
    }
    if (auto status = session.Begin()) return *status;
    // The rating prompt stores wall-clock times; a script's run reads a clock of its own.
    if (auto* prompt = session.engine.Find<engine::RatingPrompt>()) prompt->UseScriptedClock();
    int status = runner.Run(*lines, std::cerr);
    // The closing picture is taken only after a script that passed, so a failing script keeps its
    // own status.
    if (status == 0 && !options.screenshot.empty() &&
        !WriteScreenshot(session.engine, options.screenshot))
        return 1;
    return status;
}

int RunReplayHeadless(const CommandLine& options, const char* argv0) {
    Session session(options, argv0);
    if (auto status = session.Begin()) return *status;
    engine::Engine& engine = session.engine;
    engine::InputFilter adTaps = engine::AdTapFilter();
    // Begin has filled replay by now, provided --replay was given; main calls this function only
    // in that case.
    for (const engine::InputFrame& frame : session.replay->frames) {
        engine::PlayFrame(engine, frame, adTaps);
        // Tested after the frame is played, so the frame that asks to quit still counts and is the
        // one a screenshot shows.
        if (engine.quitRequested || engine.platform().quitRequested) break;
    }
    if (!options.screenshot.empty() && !WriteScreenshot(engine, options.screenshot)) return 1;
    return 0;
}

int RunScreenshot(const CommandLine& options, const char* argv0) {
    Session session(options, argv0);
    if (auto status = session.Begin()) return *status;
    engine::Engine& engine = session.engine;
    engine::FixedStepClock clock;
    engine::InputFilter adTaps = engine::AdTapFilter();
    const auto* frames = session.replay ? &session.replay->frames : nullptr;
    for (int i = 0; i < options.screenshotFrames; ++i) {
        auto n = static_cast<size_t>(i);
        // A recording shorter than the count is topped up with fixed steps: with 8 recorded frames
        // and --frames 10, the last two come from the clock.
        if (frames && n < frames->size())
            engine::PlayFrame(engine, (*frames)[n], adTaps);
        else
            engine.Step(clock.Next());
    }
    return WriteScreenshot(engine, options.screenshot) ? 0 : 1;
}
