#pragma once
// The push-notification service: delivers notifications received while the app runs, and the player's
// opening of one, to the handlers its set-up registered, on the main thread (through Poll).
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct PushNotification {
    std::string title;
    std::string body;
    std::string displayType = "Notification";  // how the platform showed it
    std::optional<std::string> additionalData;  // a JSON object's text, when the payload carried one
};

class PushService {
public:
    using Handler = std::function<void(const PushNotification&)>;

    virtual ~PushService() = default;
    virtual void SetHandlers(Handler received, Handler opened) = 0;
    virtual void Poll() = 0;
};

}  // namespace platform
