#pragma once
// A component that takes the Java side's event messages addressed to its scene object by name.
#include <string>

namespace platform {

class JavaMessageReceiver {
public:
    virtual ~JavaMessageReceiver() = default;
    // Returns false when this receiver has no handler of that name.
    virtual bool OnJavaMessage(const std::string& method, const std::string& message) = 0;
};

}  // namespace platform
