#pragma once
// Keeps one running copy of the program per data folder: an exclusive lock on <dataDir>/instance.lock,
// held until the process ends (the system drops it at exit, also when the process is killed).
#include <filesystem>
#include <memory>

namespace engine {

class DataDirLock {
public:
    static constexpr const char* kFileName = "instance.lock";

    // Takes the lock; throws StorageError naming the folder (and the other copy's process id when
    // known) when another process holds it.
    explicit DataDirLock(const std::filesystem::path& dataDir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Takes the lock for the rest of the process; a second call for the same folder does nothing.
    static void HoldForProcess(const std::filesystem::path& dataDir);

private:
    int fd_ = -1;
};

}  // namespace engine
