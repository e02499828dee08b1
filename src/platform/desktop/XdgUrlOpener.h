#pragma once
// Opens addresses on a Linux desktop with xdg-open, started directly with an argument list (never
// through a shell). The child runs on its own; finished children are reaped on later calls.
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/UrlOpener.h"

namespace platform {

class XdgUrlOpener : public UrlOpener {
public:
    explicit XdgUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~XdgUrlOpener() override;
    bool Open(const std::string& url) override;

private:
    void Reap(bool wait);

    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace platform
