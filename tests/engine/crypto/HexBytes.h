#pragma once
// Hex text to bytes and back, for the cipher test vectors.
#include <cstdio>
#include <string>

#include "engine/crypto/Bytes.h"

namespace testhex {

inline engine::Bytes FromHex(const std::string& hex) {
    engine::Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string ToHex(engine::ByteView bytes) {
    std::string out;
    char pair[3];
    for (auto b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        out += pair;
    }
    return out;
}

}  // namespace testhex
