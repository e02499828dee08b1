#pragma once
// Receives push notifications while the app runs: keeps the text of the last one and logs what arrived.
// Opening a notification does nothing in the game.
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace platform {
struct PushNotification;
}

namespace game {

class NotificationHandler : public engine::Component {
public:
    // "Notification received with text: " + the body of the last notification received.
    static inline std::optional<std::string> extraMessage;

    static void HandleNotificationReceived(const platform::PushNotification& notification);
    static void HandleNotificationOpened(const platform::PushNotification& result);

    void OnCreate() override;  // before the first frame, so a notification of the first frame is kept
};

}  // namespace game
