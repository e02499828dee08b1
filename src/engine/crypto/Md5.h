#pragma once
// MD5 digest (used only to derive cipher keys from pass phrases, never for integrity).
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

class Md5 {
public:
    using Digest = std::array<std::uint8_t, 16>;

    static Digest Of(ByteView data);
    static Digest Of(std::string_view text) { return Of(AsBytes(text)); }
};

}  // namespace engine
