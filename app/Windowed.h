#pragma once
// The ways of running vellum-row that show the game: in a window (live, recording or
// replaying), or as one offscreen screenshot.
#include <fstream>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

// Opens --trace FILE when one is given; prints one line and returns false when it cannot.
bool OpenTrace(const CommandLine& options, std::ofstream& trace);

// Renders the current frame offscreen to a PNG; prints one line and returns false on failure.
bool WriteScreenshot(engine::Engine& engine, const std::string& file);

// Plays in a window until it closes (with --record FILE, recording; with --replay FILE,
// replaying). With no display, says so in one line and returns 1.
int RunWindowed(const CommandLine& options, const char* argv0);

// --screenshot FILE without a window: N frames at the headless step (or the first N frames
// of --replay FILE), then the PNG.
int RunScreenshot(const CommandLine& options, const char* argv0);
