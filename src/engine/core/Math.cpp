/*
 * Parses colour text into components from 0 to 1.
 */
#include "engine/core/Math.h"

#include <cstdio>
#include <cstring>

namespace engine {

Color Color::FromHex(const char* hex) {
    if (!hex || hex[0] != '#') return White();
    unsigned r = 0, g = 0, b = 0, a = 255;
    size_t len = std::strlen(hex + 1);
    // Both the length and the number of parsed pairs must fit: "#ff8000" gives 1, about 0.502 and
    // 0, with alpha 1.
    if (len == 6 && std::sscanf(hex + 1, "%2x%2x%2x", &r, &g, &b) == 3) return {r / 255.f, g / 255.f, b / 255.f, 1};
    if (len == 8 && std::sscanf(hex + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4)
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    return White();
}

}  // namespace engine
