#pragma once
// Typed values crossing the Java bridge: call arguments and results. A JavaObject stands for a handle
// of the Java side (the current activity); the none value is a void result.
#include <string>
#include <variant>
#include <vector>

namespace platform {

struct JavaObject {
    int id = 0;
    bool operator==(const JavaObject&) const = default;
};

using JavaValue = std::variant<std::monostate, bool, int, std::string, std::vector<std::string>, JavaObject>;

// The Java type name of a value, for error messages ("int", "String", "String[]", "Object"...).
const char* JavaTypeName(const JavaValue& value);

}  // namespace platform
