// vellum-row: plays in a window, or headless from a scenario script or a recording.
//
//   (no options)               RunWindowed: the window, live input
//   --record FILE              RunWindowed, writing every frame's input and step
//   --replay FILE              RunWindowed, playing the recording instead of live input
//   --replay FILE --headless   RunReplayHeadless: the recording at its steps, no window
//   --headless --script FILE   RunHeadless: the scenario runner (its `screenshot` command
//                              renders offscreen)
//   --screenshot FILE          RunScreenshot: N frames, then one offscreen PNG, no window
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppSetup.h"
#include "app/CommandLine.h"
#include "app/Recording.h"
#include "app/Windowed.h"
#include "engine/core/Engine.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdScriptCommands.h"
#include "frontend/OffscreenRenderer.h"
#include "game/bot/AutoDraw.h"

namespace {

int RunHeadless(const CommandLine& options, const char* argv0) {
    std::ifstream scriptFile(options.script);
    if (!scriptFile) {
        std::cerr << "vellum-row: cannot read script " << options.script << "\n";
        return 2;
    }
    std::stringstream text;
    text << scriptFile.rdbuf();
    std::ofstream traceFile;
    if (!OpenTrace(options, traceFile)) return 2;

    engine::Engine engine;
    engine::ScriptRunner runner(engine);
    // The tracing bot's commands: autodraw [skill], autoplay N [skill].
    bot::AutoDraw::Register(runner);
    engine::AddAdScriptCommands(runner);
    runner.SetScriptName(options.script);
    // Made on the first screenshot, then kept, so its texture copies follow the game's.
    std::optional<frontend::OffscreenRenderer> offscreen;
    runner.screenshot = [&engine, &offscreen](const std::string& file, std::string& error) {
        if (!offscreen) offscreen = frontend::OffscreenRenderer::Create(1, 1, true, error);
        return offscreen && offscreen->Screenshot(engine, file, error);
    };
    std::string error;
    auto lines = runner.Parse(text.str(), error);
    if (!lines) {
        std::cerr << options.script << ": " << error << "\n";
        return 1;
    }
    if (!SetUpGame(engine, options, argv0, error)) {
        std::cerr << "vellum-row: " << error << "\n";
        return 2;
    }
    if (traceFile.is_open()) runner.TraceTo(&traceFile);
    int status = runner.Run(*lines, std::cerr);
    if (status == 0 && !options.screenshot.empty() && !WriteScreenshot(engine, options.screenshot))
        return 1;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = CommandLine::Parse(args, error);
    if (!options) {
        std::cerr << "vellum-row: " << error << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (options->headless && !options->replay.empty()) return RunReplayHeadless(*options, argv[0]);
    if (options->headless && !options->script.empty()) return RunHeadless(*options, argv[0]);
    if (!options->screenshot.empty()) return RunScreenshot(*options, argv[0]);
    return RunWindowed(*options, argv[0]);
}
