#pragma once
// A scenario script played in the window, through the same runner as --headless --script: the
// window gives one frame at a time, the script's frames are the runner's fixed steps, and
// each window frame runs as many of them as fit in its budget; only the last one is drawn.
// Its `screenshot` command renders offscreen, as the headless runner's does.
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Session.h"
#include "frontend/OffscreenRenderer.h"

class WindowScript {
public:
    // budget: how long one window frame may spend on the script's steps; zero runs exactly one
    // step a frame (every step drawn, as a benchmark of drawn frames needs).
    WindowScript(Session& session, std::chrono::milliseconds budget);
    WindowScript(const WindowScript&) = delete;
    WindowScript& operator=(const WindowScript&) = delete;

    // Reads and parses the script. When it cannot be played, one line in error and the exit
    // status, as the headless runner's: 2 unreadable, 1 malformed.
    std::optional<int> Load(const std::string& file, std::string& error);
    // The window's frame: runs the script's steps; false once the script is through, and then
    // status() says how it ended and errors() why it failed.
    bool Frame();
    std::optional<int> status() const { return ended; }
    std::string errors() const { return failures.str(); }

private:
    Session& session;
    std::chrono::milliseconds budget;
    std::optional<frontend::OffscreenRenderer> offscreen;
    std::ostringstream failures;
    std::optional<int> ended;
};
