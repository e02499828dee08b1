#pragma once
// Records the addresses the game asks to open, installed for the lifetime of a test.
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/UrlOpener.h"

class FakeUrlOpener : public platform::UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened->push_back(url);
        return true;
    }
    std::shared_ptr<std::vector<std::string>> opened = std::make_shared<std::vector<std::string>>();
};

// Installs a FakeUrlOpener and puts the previous opener back at the end of the scope.
class ScopedUrlOpener {
public:
    ScopedUrlOpener() {
        auto fake = std::make_unique<FakeUrlOpener>();
        opened_ = fake->opened;
        previous_ = platform::Platform::SetUrls(std::move(fake));
    }
    ~ScopedUrlOpener() { platform::Platform::SetUrls(std::move(previous_)); }
    const std::vector<std::string>& Opened() const { return *opened_; }

private:
    std::shared_ptr<std::vector<std::string>> opened_;
    std::unique_ptr<platform::UrlOpener> previous_;
};
