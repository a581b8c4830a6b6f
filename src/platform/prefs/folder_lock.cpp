/*
 * Locks a folder through flock on a file inside it, without waiting. A map from folder path to
 * weak pointer lets later calls in this process share the descriptor already held.
 */
#include "platform/prefs/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace engine {

namespace {
constexpr const char* kLockFile = "instance.lock";

std::map<std::filesystem::path, std::weak_ptr<const int>>& HeldByThisProcess() {
    static std::map<std::filesystem::path, std::weak_ptr<const int>> held;
    return held;
}
}  // namespace

std::optional<FolderLock> LockFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path key = std::filesystem::weakly_canonical(dir, ec);
    if (ec) key = dir;
    std::weak_ptr<const int>& held = HeldByThisProcess()[key];
    // This must come before opening: flock treats a second open of the file as a rival, even
    // within one process.
    if (std::shared_ptr<const int> shared = held.lock()) return FolderLock(shared);

    const int fd = open((dir / kLockFile).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return FolderLock(nullptr);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read errno before close, which may overwrite it.
        const bool taken = errno == EWOULDBLOCK;
        close(fd);
        if (taken) return std::nullopt;
        return FolderLock(nullptr);
    }
    // Closing the file releases the lock.
    std::shared_ptr<const int> locked(new int(fd), [](const int* f) {
        close(*f);
        delete f;
    });
    // The map's weak pointer does not keep the lock alive.
    held = locked;
    return FolderLock(locked);
}

}  // namespace engine
