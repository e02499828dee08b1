/*
 * Encoding and decoding go through OpenSSL's block functions, with the output sized beforehand and
 * checked against the count they return. Decode first runs the text through Compact, which strips
 * white space and counts the padding that must later be cut from the result.
 */
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

#include "engine/crypto/CryptoError.h"

namespace engine {
namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Drops white space and checks every remaining character and the padding; returns the count of '='.
std::size_t Compact(std::string_view text, std::string& out) {
    out.reserve(text.size());
    std::size_t padding = 0;
    for (char c : text) {
        if (IsWhiteSpace(c)) continue;
        if (c == '=') {
            ++padding;
        } else if (!IsAlphabet(c) || padding > 0) {
            // Once a '=' has been seen only more '=' or white space may follow, so "QQ=A" fails
            // here.
            throw CryptoError(padding > 0 ? "invalid Base64: data after padding"
                                          : "invalid Base64: character outside the alphabet");
        }
        out.push_back(c);
    }
    if (out.size() % 4 != 0) throw CryptoError("invalid Base64: length is not a multiple of 4");
    if (padding > 2) throw CryptoError("invalid Base64: too much padding");
    return padding;
}

}  // namespace

std::string Base64::Encode(ByteView data) {
    // Each started group of 3 bytes gives 4 characters: 4 bytes make 4 * (6 / 3) = 8.
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    if (data.empty()) return out;
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                        static_cast<int>(data.size()));
    if (written < 0 || static_cast<std::size_t>(written) != out.size())
        throw CryptoError("Base64 encoding failed");
    return out;
}

Bytes Base64::Decode(std::string_view text) {
    std::string compact;
    const std::size_t padding = Compact(text, compact);
    if (compact.empty()) return {};
    Bytes out(3 * compact.size() / 4);
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                        static_cast<int>(compact.size()));
    if (written < 0 || static_cast<std::size_t>(written) != out.size())
        throw CryptoError("invalid Base64: decoding failed");
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" decodes to 3 bytes, and removing 2
    // leaves the single real one.
    out.resize(out.size() - padding);
    return out;
}

}  // namespace engine
