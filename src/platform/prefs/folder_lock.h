#pragma once
// An advisory lock on a data folder, held while any FolderLock on it lives: a second copy of the
// game on the same folder would write over the first one's progress. It is the operating system's
// lock on a file in the folder, so it goes when the process ends, however it ends. Within one
// process the locks on one folder are one (a test reopening its store is not a second copy).

#include <filesystem>
#include <memory>
#include <optional>

namespace engine {

class FolderLock {
  private:
    friend std::optional<FolderLock> LockFolder(const std::filesystem::path& dir);
    explicit FolderLock(std::shared_ptr<const int> fd) : fd_(std::move(fd)) {}
    std::shared_ptr<const int> fd_;  // the locked file, closed with the last lock on the folder
};

/// Takes the lock on `dir`; nothing when another process holds it. A folder that cannot hold a
/// lock file gives a lock that holds nothing: what the store meets there tells the real fault.
[[nodiscard]] std::optional<FolderLock> LockFolder(const std::filesystem::path& dir);

}  // namespace engine
