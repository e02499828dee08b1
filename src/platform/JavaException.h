#pragma once
// What the Java bridge raises when a call cannot be made: no such method, or arguments of the wrong types.
#include <stdexcept>

namespace platform {

class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
