#pragma once
// The player's data folder: where the saved progress, the analytics log and the finished
// drawings live. It follows the XDG convention ($XDG_DATA_HOME/vellum-row, else
// ~/.local/share/vellum-row) unless the command line names a folder of its own.
#include <filesystem>
#include <string>

namespace engine {

class DataFolder {
public:
    // The folder name under the XDG data home.
    static constexpr const char* applicationName = "vellum-row";

    // An explicit path (the --data-dir setting) wins; an empty one means the default folder.
    explicit DataFolder(std::filesystem::path explicitPath = {});

    // The default folder from the process environment.
    static std::filesystem::path DefaultPath();
    // The default folder from the given values of XDG_DATA_HOME and HOME (either may be null).
    // XDG_DATA_HOME counts only when it is an absolute path, as the convention asks. With
    // neither usable, the folder is relative to the working folder.
    static std::filesystem::path DefaultPath(const char* xdgDataHome, const char* home);

    const std::filesystem::path& Path() const { return path; }
    // A file or folder directly inside the data folder.
    std::filesystem::path Entry(const std::string& name) const { return path / name; }

    // Creates the folder when it is missing. False, with one error line naming the folder,
    // when it cannot be created; the game then runs without saving to it.
    bool Ensure() const;

private:
    std::filesystem::path path;
};

}  // namespace engine
