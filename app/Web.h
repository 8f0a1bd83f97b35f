#pragma once
// Playing in a browser page (the WebAssembly build): the window's session with the browser
// driving the frames, the data folder in the browser's storage, and scenario scripts played a
// frame at a time through the same runner as --headless --script.
#include "app/CommandLine.h"

// Opens the window and returns at once (0), or with one line on standard error and a
// non-zero status when there is none. Once the page has read the data folder from the
// browser's storage, the session starts and the browser drives its frames; a session that
// cannot start says why in one line on standard error.
int RunWeb(const CommandLine& options, const char* argv0);
