#pragma once
// Recorded sessions on the command line: picking the seed a recording starts from, and playing
// a recording back without a window.
#include <cstdint>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "frontend/Recording.h"

// The seed a session runs with: the one given, else a fresh one (a recording must know it).
uint64_t SessionSeed(const CommandLine& options);

// Reads --replay FILE; prints one line and gives nothing when it cannot be used.
std::optional<frontend::Recording> LoadReplay(const CommandLine& options);

// Plays --replay FILE at its recorded steps without a window, writing --trace FILE if given
// and --screenshot FILE of the last frame if given. Exit status 2 for unusable files.
int RunReplayHeadless(const CommandLine& options, const char* argv0);
