#pragma once
// The one set-up of the game: the engine's services (store, data folder, resources, audio,
// haptics, the outside services' stand-ins), the build's scenes and the first scene. The
// program (window, headless script, replay, screenshot), the in-process script tests and,
// through the program, the whole-game tests all start the game here, so a service added for
// one is there for all.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
class ScriptRunner;
}  // namespace engine

struct GameOptions {
    // Generated assets (pictures, sounds, catalogues, the build's settings file).
    std::filesystem::path assetRoot;
    // The player's data folder; empty means the default one (XDG). Tests always pass one.
    std::filesystem::path dataDir;
    // Keeps the progress store in memory instead of the data folder's file: for tests that
    // write many keys and need none of them afterwards. Analytics and drawings still go to
    // the data folder.
    bool storeInMemory = false;
    // The ad network's consent-dialog state: 0 undetermined, 1 applies, 2 does not apply.
    std::optional<int> consent;
    std::vector<std::pair<std::string, std::string>> remote;
    // Whether the device counts as online (the rating prompt needs it).
    bool online = false;
    // Build settings file; empty means the build's own under the asset root.
    std::filesystem::path settings;
    std::optional<uint64_t> seed;
    // The scene asked for first; empty means the build's first (where the program starts).
    std::string firstScene;
    // The bot plays a few levels (the window's --demo).
    bool demo = false;
    // Screen pixels off the left, bottom, right and top of the safe area (a phone's notch and
    // home bar, played on a desktop).
    std::optional<std::array<float, 4>> safeAreaInsets;
};

// Sets up the engine's services and the build's scenes and asks for the first scene. Returns
// false with one line in error when the settings file cannot be read or the data folder
// cannot be used, or the first scene is not in the build; the game is then not started.
bool SetUpGame(engine::Engine& engine, const GameOptions& options, std::string& error);

// The game's script commands beside the runner's own: the tracing bot's `autodraw` and
// `autoplay`, and the ad stand-in's `ads ...` and `until ad ...` (whose overlays then take
// their taps out of the runner's pointer, as in the window).
void AddGameScriptCommands(engine::ScriptRunner& runner);
