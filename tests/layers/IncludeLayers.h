#pragma once
// The order of the layers and of the folders inside them, and a checker that reads the sources
// and reports every include against it. The same order is written down in the design notes;
// a folder that is added, moved or renamed goes into this table in the same change.
//
// Rows are listed lowest first. A folder may include its own headers and those of folders on
// lower rows; two folders on one row do not include each other. Across layers the layer rows
// decide: game/ may include any engine/ folder, engine/ includes nothing of game/.
// SDL is included only in frontend/ and in the front end's own tests.
#include <filesystem>
#include <string>
#include <vector>

namespace layers {

using Rows = std::vector<std::vector<std::string>>;

// The top-level layers, each checked as one unit unless it has folder rows below.
inline const Rows kLayers = {
    {"engine"},
    {"frontend", "game", "tools"},
    {"app"},
};

inline const Rows kEngineFolders = {
    {"math"},
    {"input"},
    {"core"},
    {"storage", "audio", "physics"},
    {"gfx"},
    {"assets", "anim", "ui"},
    {"runner"},
    {"sdk"},
};

inline const Rows kGameFolders = {
    {"content", "library", "scoring"},
    {"base"},
    {"services"},
    {"drawing"},
    {"results"},
    {"studio"},
    {"economy"},
    {"book"},
    {"bot", "hub"},
    {"scenes"},
    {"setup"},
};

// One include against the order, or a source the table does not place.
struct Violation {
    std::string file;  // relative to the checked root
    int line = 0;      // 0 for a file the table does not place
    std::string reason;
};

// Reads every C++ source and header under the layers of `root` (and, for SDL only, under
// tests/, bench/ and fuzz/) and returns what breaks the order, in path and line order.
std::vector<Violation> CheckIncludes(const std::filesystem::path& root);

}  // namespace layers
