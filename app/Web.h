#pragma once
// Playing in a browser page (the WebAssembly build): the window's session with the browser
// driving the frames, the data folder in the browser's storage, and scenario scripts played a
// frame at a time through the same runner as --headless --script.
#include "app/CommandLine.h"

// Starts the session and hands the frame loop to the browser; returns at once (0), or with
// one line on standard error and a non-zero status when the session cannot start.
int RunWeb(const CommandLine& options, const char* argv0);
