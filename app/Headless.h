#pragma once
// The ways of running vellum-row without a window: a scenario script, a recording played
// back at its recorded steps, and one offscreen screenshot.
#include "app/CommandLine.h"

// --headless --script FILE: the scenario runner (its `screenshot` command renders offscreen).
int RunScript(const CommandLine& options, const char* argv0);

// --headless --replay FILE: the recording's frames through the same overlay taps as the
// window, writing --trace FILE if given and --screenshot FILE of the last frame if given.
int RunReplayHeadless(const CommandLine& options, const char* argv0);

// --screenshot FILE without a window: N frames at the headless step (or the first N frames
// of --replay FILE), then the PNG.
int RunScreenshot(const CommandLine& options, const char* argv0);
