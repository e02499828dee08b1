#pragma once
// The Java bridge to the Android side of the app: calls a named method with typed arguments on a Java
// object (the current activity) and takes its typed result; carries the event messages the Java side
// posts to a named scene object. Messages are queued and handed out by Poll on the main thread, in a
// later frame than the call that caused them, never inside it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/JavaValue.h"

namespace platform {

class JavaBridge {
public:
    // Receives one message: the scene object it is addressed to, the method name, the one text argument.
    using MessageHandler =
        std::function<void(const std::string& object, const std::string& method, const std::string& message)>;

    virtual ~JavaBridge() = default;

    // The app's current Android activity, or none where there is no Android side.
    virtual std::optional<JavaObject> CurrentActivity() = 0;
    // Throws JavaException for an unknown method or arguments of the wrong types (and logs it).
    virtual JavaValue Call(const JavaObject& target, const std::string& method, const std::vector<JavaValue>& args) = 0;
    // An Android toast (short duration), shown on the Android UI thread.
    virtual void ShowToast(const std::string& text) = 0;
    // Hands every message posted before the current frame to the handler, in posting order.
    virtual void Poll(const MessageHandler& handler) = 0;
};

}  // namespace platform
