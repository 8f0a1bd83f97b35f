#pragma once
// Small file helpers for the player's data folder. None of them throws: a failure of the file
// system writes one error line naming the path and returns an empty or false result, so a
// caller can carry on with its defaults.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    // Creates the folder and its parents when missing. False (with one error line) when it
    // cannot be created or the path is taken by something that is not a folder.
    static bool EnsureFolder(const std::filesystem::path& folder);

    // Writes the whole file so that a reader sees either the old content or the new, never a
    // half-written one: the bytes go to a temporary file beside the target, are flushed to the
    // disk, and the temporary file is renamed over the target. The target's folder must exist.
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes);
    static bool WriteAtomically(const std::filesystem::path& file,
                                const std::vector<std::uint8_t>& bytes);

    // The whole content of a file. A missing file is an ordinary answer (empty, no log line);
    // a file that exists but cannot be read logs one error line.
    static std::optional<std::string> ReadAll(const std::filesystem::path& file);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& file);

    // Names of the folders directly inside `folder`, sorted by byte order so every run sees
    // the same order. A missing folder has no subfolders.
    static std::vector<std::string> ListSubfolders(const std::filesystem::path& folder);
};

}  // namespace engine
