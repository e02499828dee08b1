/*
 * Keeps the latest push text in a static field, which any code can read without a handler object,
 * and logs each arrival.
 */
#include "game/social/NotificationHandler.h"

#include "engine/core/Log.h"
#include "platform/PushService.h"

namespace game {

// The field outlives the component, so a new handler first drops the text left from before.
void NotificationHandler::OnCreate() { extraMessage.reset(); }

void NotificationHandler::HandleNotificationReceived(const platform::PushNotification& notification) {
    engine::Log::Debug(notification.body);
    engine::Log::Debug("displayType: " + notification.displayType);
    extraMessage = "Notification received with text: " + notification.body;
    // The extra data is optional and must be checked before it is dereferenced.
    if (notification.additionalData)
        engine::Log::Debug("[HandleNotificationReceived] message " + notification.body +
                           ", additionalData: " + *notification.additionalData);
    else
        engine::Log::Debug("[HandleNotificationReceived] Additional Data == null");
}

void NotificationHandler::HandleNotificationOpened(const platform::PushNotification& /*result*/) {}

}  // namespace game
