/*
 * Maps a JavaValue's active alternative to a Java type name.
 */
#include "platform/JavaValue.h"

namespace platform {

const char* JavaTypeName(const JavaValue& value) {
    // Indexed by the variant, so the order must match JavaValue's alternatives.
    static constexpr const char* kNames[] = {"void", "boolean", "int", "String", "String[]", "Object"};
    return kNames[value.index()];
}

}  // namespace platform
