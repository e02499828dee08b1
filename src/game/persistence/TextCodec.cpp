/*
 * Walks UTF-8 text one sequence at a time through DecodeOne, which both checks and measures.
 * SanitizeUtf8 copies good sequences and replaces bad ones; Utf16Prefix sanitizes first, so its
 * own loop meets valid sequences only.
 */
#include "game/persistence/TextCodec.h"

#include <cstdint>

namespace game {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct Decoded {
    std::size_t length;  // bytes consumed (the maximal subpart when invalid)
    bool valid;
    char32_t codePoint;
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one sequence at the start of `bytes` (which is not empty).
Decoded DecodeOne(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return {1, true, lead};
    std::size_t need = 0;
    char32_t value = 0;
    // Narrowed for four lead bytes: E0 and F0 would otherwise allow overlong forms, ED the
    // surrogates D800 to DFFF, and F4 values above 10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2, value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3, value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // A stray continuation byte, an overlong C0 or C1 lead, or F5 and up.
        return {1, false, 0};
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if (i >= bytes.size()) return {i, false, 0};
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool inRange = i == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
        // The offending byte is not consumed: E2 82 41 gives length 2, and 41 is then decoded as
        // the letter A.
        if (!inRange) return {i, false, 0};
        // For E2 82 AC the value goes 2, 130, 8364, which is U+20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    return {need + 1, true, value};
}

}  // namespace

std::string TextCodec::SanitizeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const Decoded one = DecodeOne(bytes);
        if (one.valid)
            out.append(bytes.substr(0, one.length));
        else
            out.append(kReplacement);
        // The length is at least 1 even for bad input, so the loop ends.
        bytes.remove_prefix(one.length);
    }
    return out;
}

std::optional<std::string> TextCodec::Utf16Prefix(std::string_view text, std::size_t units) {
    const std::string clean = SanitizeUtf8(text);
    std::string_view rest = clean;
    std::string out;
    std::size_t counted = 0;
    while (counted < units) {
        // A text of exactly the wanted length leaves the loop before this test, so only a shorter
        // one gives nullopt.
        if (rest.empty()) return std::nullopt;
        const Decoded one = DecodeOne(rest);
        const std::size_t width = one.codePoint >= 0x10000 ? 2 : 1;
        // One unit is left but the character needs two: "a" followed by U+1F600 with units 2 gives
        // "a" and U+FFFD.
        if (counted + width > units) {
            out.append(kReplacement);
            break;
        }
        out.append(rest.substr(0, one.length));
        counted += width;
        rest.remove_prefix(one.length);
    }
    return out;
}

std::string_view TextCodec::StripBom(std::string_view bytes) {
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    return bytes;
}

}  // namespace game
