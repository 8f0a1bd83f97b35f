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
    // The same without a log line, with the line in `error`: for the engine's worker, which
    // writes none (the same holds for the overloads below that take an error).
    static bool EnsureFolder(const std::filesystem::path& folder, std::string& error);

    // A path as error lines show it: in single quotes, so a name with spaces reads as one.
    static std::string Quoted(const std::filesystem::path& path) {
        return "'" + path.string() + "'";
    }

    // The largest file ReadAll and ReadBytes take (catalogues, pictures, saved drawings).
    static constexpr std::size_t defaultReadLimit = std::size_t{64} << 20;
    // What a temporary file of WriteAtomically has in its name; a leftover of a save that was
    // stopped halfway carries it.
    static constexpr const char* temporaryMark = ".tmp-";

    // Writes the whole file so that a reader sees either the old content or the new, never a
    // half-written one: the bytes go to a temporary file beside the target, are flushed to the
    // disk, and the temporary file is renamed over the target. The target's folder must exist.
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes);
    static bool WriteAtomically(const std::filesystem::path& file,
                                const std::vector<std::uint8_t>& bytes);
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes,
                                std::string& error);

    // Renames a file or a folder over `to` (a folder only onto nothing) and makes the rename
    // durable. False with one error line naming both paths.
    static bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to);
    // The rename alone, which is whole at once for every later reader of this machine; it is
    // durable against a power cut only once SyncFolder of the target's folder has returned,
    // which may come later, off the frame loop.
    static bool Move(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string& error);
    // Brings a folder's entries (a rename into it) to the disk. Some file systems cannot sync
    // a folder; the files' content is already safe then, so this is best effort.
    static void SyncFolder(const std::filesystem::path& folder);

    // The whole content of a file. A missing file is an ordinary answer (empty, no log line);
    // a file that exists but cannot be read, a folder, a device or a pipe, or a file larger
    // than the limit logs one error line.
    static std::optional<std::string> ReadAll(const std::filesystem::path& file,
                                              std::size_t maxBytes = defaultReadLimit);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(
        const std::filesystem::path& file, std::size_t maxBytes = defaultReadLimit);
    // The same bounded read for a file someone named on the command line: nothing is logged,
    // `error` says what is wrong ("no such file", "is a folder", "is not a regular file",
    // "is larger than N bytes", or the system's reason). Only a regular file is read, and a
    // device or a pipe is never waited on.
    static std::optional<std::string> ReadInput(const std::filesystem::path& file,
                                                std::size_t maxBytes, std::string& error);

    // Names of the folders directly inside `folder`, sorted by byte order so every run sees
    // the same order. A missing folder has no subfolders.
    static std::vector<std::string> ListSubfolders(const std::filesystem::path& folder);
};

}  // namespace engine
