#pragma once
// Playing in a window: live, recording (--record FILE), replaying (--replay FILE) or playing a
// scenario script a step a frame (--script FILE without --headless).
#include "app/CommandLine.h"

// Plays in a window until it closes. With no display, says so in one line and returns 1.
int RunWindowed(const CommandLine& options, const char* argv0);
