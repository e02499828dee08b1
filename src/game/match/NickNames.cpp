/*
 * Cuts a text into lines at each CR or LF; the empty piece inside a CRLF is skipped, so "a\r\nb"
 * gives "a" and "b".
 */
#include "game/match/NickNames.h"

namespace game {

std::vector<std::string> NickNames::Split(std::string_view text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) names.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace game
