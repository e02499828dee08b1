#pragma once
// UTF-8 text repair and measuring in UTF-16 code units (the unit the save and message formats count in).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class TextCodec {
public:
    // Replaces every malformed UTF-8 sequence by U+FFFD (one per maximal invalid subpart).
    static std::string SanitizeUtf8(std::string_view bytes);
    // The first `units` UTF-16 code units of a UTF-8 text, as UTF-8; nullopt when the text is shorter.
    // A surrogate pair cut in half leaves U+FFFD in its place.
    static std::optional<std::string> Utf16Prefix(std::string_view text, std::size_t units);
    // Drops a leading UTF-8 byte-order mark.
    static std::string_view StripBom(std::string_view bytes);
};

}  // namespace game
