#pragma once
// The JSON text of an ad event message from the Android side: {"type": ..., "param": "101", "msg": ...}.
// Only param steers anything: it holds the placement number in decimal.
#include <optional>
#include <string>

namespace game {

struct CallBackJson {
    std::string type;
    std::string param;
    std::string msg;

    // The message, or nullopt with the reason in `error` when it is not a JSON object with a text param.
    static std::optional<CallBackJson> Parse(const std::string& text, std::string* error = nullptr);
    // param read as a whole decimal integer (an optional minus sign, digits, nothing else), or nullopt.
    std::optional<int> Placement() const;
};

}  // namespace game
