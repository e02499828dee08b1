#pragma once
// Push notifications on the desktop: texts given on the command line (--notify TEXT) arrive at start,
// and JSON files {"title": ..., "body": ..., "additionalData": {...}} dropped into the inbox folder
// (<data dir>/inbox) are taken at start and about once a second while the game runs. Each file is
// handled once and removed; a file that cannot be read as a notification is renamed to *.bad and
// reported, so nothing is lost. A received notification also shows as a toast.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PushService.h"

namespace platform {

class DesktopPushInbox : public PushService {
public:
    static constexpr double kScanSeconds = 1;

    DesktopPushInbox(std::filesystem::path inbox, std::vector<std::string> commandLineTexts);

    void SetHandlers(Handler received, Handler opened) override;
    void Poll() override;
    // Takes every notification file now (Poll does it on its own timer).
    void Scan();

    const std::filesystem::path& Inbox() const { return inbox_; }
    // A notification file's text, or nullopt with the reason.
    static std::optional<PushNotification> Parse(const std::string& text, std::string* error = nullptr);

private:
    void Deliver(const PushNotification& notification);

    std::filesystem::path inbox_;
    std::vector<PushNotification> waiting_;
    Handler received_, opened_;
    double lastScan_ = -1e9;
};

}  // namespace platform
