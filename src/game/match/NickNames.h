#pragma once
// The bot names of the "nickNames" text resource: one name per line (CR, LF or both), empty lines dropped.
#include <string>
#include <string_view>
#include <vector>

namespace game {

class NickNames {
public:
    static std::vector<std::string> Split(std::string_view text);
};

}  // namespace game
