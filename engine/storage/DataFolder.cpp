/*
 * Fixes the data folder at construction, from an explicit path or the environment, and Ensure then
 * creates that stored path.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <utility>

#include "engine/storage/Files.h"

namespace engine {

namespace fs = std::filesystem;

DataFolder::DataFolder(fs::path explicitPath)
    : path(explicitPath.empty() ? DefaultPath() : std::move(explicitPath)) {}

fs::path DataFolder::DefaultPath() {
    return DefaultPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

fs::path DataFolder::DefaultPath(const char* xdgDataHome, const char* home) {
    // An empty XDG_DATA_HOME is not absolute either, so it falls through to HOME just as an unset
    // one does.
    if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / applicationName;
    }
    if (home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / applicationName;
    }
    return fs::path(".local") / "share" / applicationName;
}

bool DataFolder::Ensure() const { return Files::EnsureFolder(path); }

}  // namespace engine
