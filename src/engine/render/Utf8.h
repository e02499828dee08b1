#pragma once
// UTF-8 helpers for text drawing and measuring.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Utf8 {
public:
    // Code points of the text; malformed bytes become U+FFFD.
    static std::u32string Decode(std::string_view utf8);
    static std::string Encode(std::u32string_view text);
    // Number of code points.
    static size_t Length(std::string_view utf8);
    // The text cut at each '\n' (a trailing newline gives a last empty line).
    static std::vector<std::string_view> SplitLines(std::string_view text);
};

}  // namespace engine
