#pragma once
// Keeps one running game per data folder. Two games writing one store would each overwrite
// the other's progress, so the second one to start must refuse. The lock is the operating
// system's own lock on a small file in the folder: it goes when the holder exits or dies, so
// a killed game never leaves the folder locked.
//
//   std::string error;
//   std::optional<engine::FolderLock> lock = engine::FolderLock::Acquire(folder, error);
//   if (!lock) { print error; exit 2 }
//
// A folder whose lock file cannot be made at all (a read-only folder) is not in use by
// anyone: the lock is granted without the file and one warning says so. Platforms without
// file locks (the browser build keeps the folder in its own storage, one tab at a time) grant
// it the same way.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class FolderLock {
public:
    static constexpr const char* fileName = "vellum-row.lock";

    // The lock of the folder, or none with `error` naming the folder when another process
    // holds it.
    static std::optional<FolderLock> Acquire(const std::filesystem::path& folder,
                                             std::string& error);

    FolderLock(FolderLock&& other) noexcept : fd(other.fd) { other.fd = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // False when the lock was granted without a lock file.
    bool Held() const { return fd >= 0; }

private:
    explicit FolderLock(int fd) : fd(fd) {}
    int fd = -1;
};

}  // namespace engine
