#pragma once
// The stored settings as the flows read and write them: missing settings (a scene without storage)
// read as the default and ignore writes.
#include <string>

namespace game {

class Stored {
public:
    static int Int(const std::string& key, int defaultValue);
    static void SetInt(const std::string& key, int value);
    static std::string String(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
};

}  // namespace game
