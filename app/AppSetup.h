#pragma once
// What every way of running the game shares: the engine with its services (store, resources),
// the build's scenes, the seed. The window and the headless runner differ only in how frames
// are driven and shown.
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"

// Where the generated assets are: $VR_ASSET_DIR, else "assets" beside the program's folder.
std::filesystem::path FindAssetRoot(const char* argv0);

// Sets up the engine's services and the build's scenes and asks for the first scene.
// Returns false with a one-line error when the data folder cannot be used.
bool SetUpGame(engine::Engine& engine, const CommandLine& options, const char* argv0,
               std::string& error);
