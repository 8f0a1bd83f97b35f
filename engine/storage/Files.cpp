/*
 * Reads, writes, moves and lists files with POSIX calls and std::filesystem, reporting file system
 * failures through return values. Several operations come in pairs: a quiet function fills a
 * failure text, and a wrapper over it logs that text. A durable save runs in a fixed order: write
 * a temporary file, fsync it, rename it over the target, then sync the parent folder. ReadAll and
 * ReadBytes both end in the bounded loop of ReadInput. The code holds no state of its own, so
 * calls affect each other only through the disk.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/FaultPoint.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Writes every byte, retrying short writes and interrupted calls.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            // A signal can interrupt the call before any byte is written; the same range is then
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // A short write continues where it stopped: if 4 of 10 bytes were taken, data moves 4 on
        // and size becomes 6.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Returns true when `file` names something that exists; false when it is plainly absent.
// Any other answer of the file system counts as existing so the read reports the error.
bool MayExist(const fs::path& file) {
    std::error_code error;
    fs::file_status status = fs::status(file, error);
    // status follows links, so a link to nowhere also counts as absent.
    return status.type() != fs::file_type::not_found;
}

}  // namespace

void Files::SyncFolder(const fs::path& folder) {
    // The parent_path of a bare file name is empty, which open would refuse; it stands for the
    // working folder here.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool Files::EnsureFolder(const fs::path& folder) {
    std::string error;
    if (EnsureFolder(folder, error)) return true;
    Log::Error(error);
    return false;
}

bool Files::EnsureFolder(const fs::path& folder, std::string& failure) {
    std::error_code error;
    // is_directory follows links, so a link to a folder passes here and is not refused by the link
    // check below.
    if (fs::is_directory(folder, error)) return true;
    // The system's own answer for a link to nowhere is "File exists", which sends the reader
    // looking for a file; name the link instead.
    std::error_code linkError;
    if (fs::is_symlink(fs::symlink_status(folder, linkError))) {
        std::error_code targetError;
        fs::path target = fs::read_symlink(folder, targetError);
        failure = "Cannot create folder " + Quoted(folder) + ": it is a link to " +
                  Quoted(target) + ", which is not a folder";
        return false;
    }
    fs::create_directories(folder, error);
    if (!error && fs::is_directory(folder, error)) return true;
    std::string reason = error ? error.message() : "the path is not a folder";
    failure = "Cannot create folder " + Quoted(folder) + ": " + reason;
    return false;
}

bool Files::WriteAtomically(const fs::path& file, std::string_view bytes) {
    std::string error;
    if (WriteAtomically(file, bytes, error)) return true;
    Log::Error(error);
    return false;
}

bool Files::WriteAtomically(const fs::path& file, std::string_view bytes, std::string& failure) {
    fs::path temporary = file;
    // The temporary sits in the target's folder, so the rename stays on one file system and is
    // atomic. The process number keeps two processes apart: process 42 writing a.json uses
    // a.json.tmp-42.
    temporary += temporaryMark + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = "Cannot write " + Quoted(file) + ": " + std::strerror(errno);
        return false;
    }
    // The bytes must reach the disk before the rename; otherwise a power cut could leave the
    // target's name on partial content.
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // close and unlink may change errno, so the reason of the first failure is kept here.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok) FaultPoint::Reach("file write");
    // Until this rename succeeds the old target is untouched, so a failure up to here costs only
    // the temporary file.
    if (ok && std::rename(temporary.c_str(), file.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        failure = "Cannot write " + Quoted(file) + ": " + std::strerror(savedErrno);
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

bool Files::WriteAtomically(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    return WriteAtomically(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> Files::ReadInput(const fs::path& file, std::size_t maxBytes,
                                            std::string& error) {
    // Not blocking: a pipe or a terminal named as a file must not hang the game.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno == ENOENT ? "no such file" : std::strerror(errno);
        return std::nullopt;
    }
    // The checks ask the open descriptor, not the path, so they describe the very file that is
    // read even if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file (a device or a pipe)";
        ::close(fd);
        return std::nullopt;
    }
    auto tooLarge = [&] {
        error = "is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return std::nullopt;
    };
    // Refuses by size before reading; exactly maxBytes is allowed. The loop checks again: with a
    // limit of 10, 8 bytes held and 3 more read make 11 and are refused.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        // End of file. An empty file gives an empty string, which is still a value and not
        // nullopt.
        if (got == 0) break;
        // The file may grow while it is read.
        if (content.size() + static_cast<std::size_t>(got) > maxBytes) return tooLarge();
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

std::optional<std::string> Files::ReadAll(const fs::path& file, std::size_t maxBytes) {
    // Sorts out a missing file first, because ReadInput reports it as an error like any other.
    if (!MayExist(file)) return std::nullopt;
    std::string error;
    std::optional<std::string> content = ReadInput(file, maxBytes, error);
    if (!content) Log::Error("Cannot read " + Quoted(file) + ": " + error);
    return content;
}

std::optional<std::vector<std::uint8_t>> Files::ReadBytes(const fs::path& file,
                                                          std::size_t maxBytes) {
    std::optional<std::string> content = ReadAll(file, maxBytes);
    if (!content) return std::nullopt;
    return std::vector<std::uint8_t>(content->begin(), content->end());
}

bool Files::MoveIntoPlace(const fs::path& from, const fs::path& to) {
    std::string error;
    if (!Move(from, to, error)) {
        Log::Error(error);
        return false;
    }
    SyncFolder(to.parent_path());
    return true;
}

bool Files::Move(const fs::path& from, const fs::path& to, std::string& failure) {
    FaultPoint::Reach("file move");
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        failure = "Cannot move " + Quoted(from) + " to " + Quoted(to) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::vector<std::string> Files::ListSubfolders(const fs::path& folder) {
    std::vector<std::string> names;
    if (!MayExist(folder)) return names;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        Log::Error("Cannot list folder " + Quoted(folder) + ": " + error.message());
        return names;
    }
    // A failing increment sets error and turns the iterator into the end, so the names found so
    // far are kept and the check after the loop logs the failure.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        std::error_code typeError;
        // Follows links, so a link to a folder is listed; an entry whose type cannot be read is
        // left out without a log line.
        if (it->is_directory(typeError)) names.push_back(it->path().filename().string());
    }
    if (error) Log::Error("Cannot list folder " + Quoted(folder) + ": " + error.message());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
