// vellum-row: plays in a window, or headless from a scenario script or a recording.
//
//   (no options)               RunWindowed: the window, live input
//   --record FILE              RunWindowed, writing every frame's input and step
//   --replay FILE              RunWindowed, playing the recording instead of live input
//   --replay FILE --headless   RunReplayHeadless: the recording at its steps, no window
//   --headless --script FILE   RunScript: the scenario runner (its `screenshot` command
//                              renders offscreen)
//   --screenshot FILE          RunScreenshot: N frames, then one offscreen PNG, no window
//
// Every mode starts from the same preamble (Session, app/Session.h).
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Headless.h"
#include "app/Windowed.h"
#ifdef __EMSCRIPTEN__
#include "app/Web.h"
#endif

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // Past a file-size limit a write must fail, be logged and leave the game running; the
    // signal's default would kill it instead.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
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
#ifdef __EMSCRIPTEN__
    // A page has one way to run: in its canvas, live or playing a script.
    return RunWeb(*options, argv[0]);
#endif
    if (options->headless && !options->replay.empty()) return RunReplayHeadless(*options, argv[0]);
    if (options->headless && !options->script.empty()) return RunScript(*options, argv[0]);
    if (!options->screenshot.empty()) return RunScreenshot(*options, argv[0]);
    return RunWindowed(*options, argv[0]);
}
