#pragma once
// Opens a web address or an app link (scheme://...) with whatever the device has for it.
#include <string>

namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands the address to the system. False when it was refused at once (malformed address, nothing to
    // launch); true does not mean an app took it: the caller learns that from the app going to the background.
    virtual bool Open(const std::string& url) = 0;

    // An absolute address with a scheme, no control characters and no leading '-'.
    static bool IsWellFormed(const std::string& url);
};

}  // namespace platform
