/*
 * Turns flock on a file inside the folder into a move-only object that owns the descriptor.
 * Acquire returns a held lock, a lock with descriptor -1 when locking could not be done, or
 * nothing when another holder has the folder. Closing the descriptor releases the lock.
 */
#include "engine/storage/FolderLock.h"

#include <fcntl.h>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#endif

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

std::optional<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder,
                                              std::string& error) {
#if defined(__EMSCRIPTEN__)
    (void)folder;
    (void)error;
    return FolderLock(-1);
#else
    const std::filesystem::path file = folder / fileName;
    // O_CLOEXEC keeps a program started through exec from inheriting the descriptor, which would
    // hold the lock after this process ends.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("Cannot make the lock file '" + file.string() + "' (" +
                     std::strerror(errno) +
                     "); not checking for another game on this data folder");
        return FolderLock(-1);
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Copied first because close may change errno.
        const int failure = errno;
        ::close(fd);
        if (failure == EWOULDBLOCK) {
            error = "the data folder '" + folder.string() +
                    "' is in use by another vellum-row; close that one first, or give this one "
                    "its own folder with --data-dir";
            return std::nullopt;
        }
        Log::Warning("Cannot lock '" + file.string() + "' (" + std::strerror(failure) +
                     "); not checking for another game on this data folder");
        return FolderLock(-1);
    }
    return FolderLock(fd);
#endif
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is released before the other one is taken over. The -1 left in
        // `other` stops its destructor from closing the same descriptor.
        if (fd >= 0) ::close(fd);
        fd = other.fd;
        other.fd = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd >= 0) ::close(fd);
}

}  // namespace engine
