#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding). Encoding writes no line breaks; decoding skips
// white space and rejects any other character outside the alphabet or a wrong length.
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

class Base64 {
public:
    static std::string Encode(ByteView data);
    static std::string Encode(std::string_view text) { return Encode(AsBytes(text)); }
    // Throws CryptoError on malformed input.
    static Bytes Decode(std::string_view text);
};

}  // namespace engine
