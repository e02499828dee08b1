/*
 * Judges an address by its characters alone; nothing is looked up or decoded.
 */
#include "platform/UrlOpener.h"

#include <cctype>

namespace platform {

bool UrlOpener::IsWellFormed(const std::string& url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    size_t colon = url.find(':');
    // Something must follow the colon: "http:" fails, "tel:1" passes.
    if (colon == std::string::npos || colon + 1 >= url.size()) return false;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // Bytes from 0x80 up pass, so UTF-8 text is accepted.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace platform
