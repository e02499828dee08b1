/*
 * Open starts a program for each well-formed address and records its process id; Reap drops the
 * finished ones, before each new start and on destruction.
 */
#include "platform/desktop/XdgUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace platform {

XdgUrlOpener::~XdgUrlOpener() { Reap(false); }

bool XdgUrlOpener::Open(const std::string& url) {
    Reap(false);
    if (!IsWellFormed(url)) {
        engine::Log::Error("refused to open a malformed address: " + url);
        return false;
    }
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno.
    int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        engine::Log::Error("cannot start " + program_ + ": " + std::strerror(failed));
        return false;
    }
    children_.push_back(pid);
    engine::Log::Debug("opening " + url);
    return true;
}

void XdgUrlOpener::Reap(bool wait) {
    std::erase_if(children_, [wait](pid_t pid) {
        int status = 0;
        // With WNOHANG, 0 means the child is still running, so it stays listed; its id or an error
        // removes it.
        return waitpid(pid, &status, wait ? 0 : WNOHANG) != 0;
    });
}

}  // namespace platform
