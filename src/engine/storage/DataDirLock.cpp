/*
 * Turns an flock on a file in the data folder into a claim on that folder. The constructor takes
 * the lock without waiting and then writes its process id into the file, which a later contender
 * reads for its error message. The lock lasts while the descriptor is open, so HoldForProcess
 * keeps its objects in a static map.
 */
#include "engine/storage/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <system_error>

#include "engine/storage/StorageError.h"

namespace engine {
namespace {

std::string ReadHolder(int fd) {
    char buffer[32] = {};
    const ssize_t got = pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text = got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) {
    const auto path = dataDir / kFileName;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // O_CLOEXEC keeps the descriptor out of programs started by exec, which would otherwise
    // prolong the lock.
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        throw StorageError("cannot open the lock file " + path.string() + ": " + std::strerror(errno));
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because the calls below may overwrite errno.
        const int error = errno;
        const std::string holder = ReadHolder(fd_);
        // The destructor does not run when a constructor throws.
        close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK)
            throw StorageError("the data folder " + dataDir.string() + " is in use by another copy of the game" +
                               (holder.empty() ? std::string() : " (process " + holder + ")") +
                               "; close it first, or give this copy its own --data-dir");
        throw StorageError("cannot lock " + path.string() + ": " + std::strerror(error));
    }
    // Written only once the lock is held, so a losing process leaves the holder's id intact.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd_, 0) == 0 && pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
        // The process id is only a hint for the message above.
    }
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) close(fd_);
}

void DataDirLock::HoldForProcess(const std::filesystem::path& dataDir) {
    static std::map<std::filesystem::path, std::unique_ptr<DataDirLock>> held;
    // Different spellings of one folder share a key; locking it again through a new descriptor
    // would fail even within this process.
    const auto key = std::filesystem::weakly_canonical(dataDir);
    if (held.count(key)) return;
    held.emplace(key, std::make_unique<DataDirLock>(dataDir));
}

}  // namespace engine
