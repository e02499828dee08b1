/*
 * Converts between UTF-8 and code points and splits text into lines. Bad input never fails: Decode
 * and Encode put U+FFFD in its place and carry on.
 */
#include "engine/render/Utf8.h"

namespace engine {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Length of a sequence from its lead byte; 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
    // C0 and C1 could only start overlong forms, and F5 and up would pass U+10FFFF, so they are
    // refused here.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return lead >= 0xC2 ? 2 : 0;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return lead <= 0xF4 ? 4 : 0;
    return 0;
}
}  // namespace

std::u32string Utf8::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto lead = static_cast<unsigned char>(s[i]);
        int len = SequenceLength(lead);
        // The length check also keeps the continuation loop inside the string when a sequence is
        // cut short at the end.
        if (len == 0 || i + len > s.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 82 AC
        // builds up as 0x2, 0x82, 0x20AC.
        char32_t cp = len == 1 ? lead : (lead & (0x7F >> len));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cont & 0x3F);
        }
        bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Skipping one byte, not len, keeps valid text after a broken sequence: E2 82 41 gives
            // two U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string Utf8::Encode(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) {
        // Replaced before the length is chosen, so a surrogate comes out as the three bytes of
        // U+FFFD.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

size_t Utf8::Length(std::string_view utf8) { return Decode(utf8).size(); }

// The views point into the caller's text, which must outlive them. There is always at least one
// line: "" gives one empty line and "a\n" gives "a" and an empty one.
std::vector<std::string_view> Utf8::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', start)) {
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace engine
