/*
 * Tries the sources in order, the caller's path, an absolute XDG_DATA_HOME, then the home folder,
 * and Ensure creates whatever Resolve picks.
 */
#include "engine/storage/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// An unset, empty or relative value counts as absent, so callers move on to their next source.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::filesystem::path HomeFolder() {
    if (auto home = AbsoluteEnv("HOME")) return *home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no size to suggest.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when no entry matches, so found has to be tested as well.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    throw std::runtime_error("cannot find the home folder for the data folder (HOME is not set)");
}

}  // namespace

std::filesystem::path DataDir::Resolve(const std::optional<std::filesystem::path>& explicitPath) {
    // Taken as given, even if relative, without kFolderName appended.
    if (explicitPath && !explicitPath->empty()) return *explicitPath;
    if (auto dataHome = AbsoluteEnv("XDG_DATA_HOME")) return *dataHome / kFolderName;
    return HomeFolder() / ".local" / "share" / kFolderName;
}

std::filesystem::path DataDir::Ensure(const std::optional<std::filesystem::path>& explicitPath) {
    auto path = Resolve(explicitPath);
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace engine
