/*
 * Enciphers and deciphers message strings with AES-CBC and Base64. The two AES functions derive
 * the IV from the key text and pass on to the byte functions, which check their arguments before
 * calling the cipher.
 */
#include "game/persistence/QuillorySecurity.h"

#include <stdexcept>

#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "game/persistence/TextCodec.h"

namespace game {
namespace {

constexpr std::size_t kIvCharacters = 16;

// Counts UTF-16 units, not bytes: an ASCII key gives 16 bytes, one AES block. A shorter key text
// throws.
std::string IvText(const std::string& key) {
    auto iv = TextCodec::Utf16Prefix(key, kIvCharacters);
    if (!iv) throw std::invalid_argument("key must have at least 16 characters");
    return *iv;
}

void CheckKeyAndIv(engine::ByteView key, engine::ByteView iv) {
    if (key.empty()) throw std::invalid_argument("key");
    if (iv.empty()) throw std::invalid_argument("iv");
}

}  // namespace

std::string QuillorySecurity::EncryptStringAES(const std::string& plainText, const std::string& key) {
    const std::string iv = IvText(key);
    return engine::Base64::Encode(EncryptStringToBytes(plainText, engine::AsBytes(key), engine::AsBytes(iv)));
}

std::string QuillorySecurity::DecryptStringAES(const std::string& cipherText, const std::string& key) {
    // Derived before the Base64 is decoded, so a short key is reported ahead of bad cipher text.
    const std::string iv = IvText(key);
    const engine::Bytes cipher = engine::Base64::Decode(cipherText);
    return DecryptStringFromBytes(cipher, engine::AsBytes(key), engine::AsBytes(iv));
}

engine::Bytes QuillorySecurity::EncryptStringToBytes(const std::string& plainText, engine::ByteView key,
                                                     engine::ByteView iv) {
    if (plainText.empty()) throw std::invalid_argument("plainText");
    CheckKeyAndIv(key, iv);
    return engine::Aes::EncryptCbc(key, iv, engine::AsBytes(plainText));
}

std::string QuillorySecurity::DecryptStringFromBytes(engine::ByteView cipherText, engine::ByteView key,
                                                     engine::ByteView iv) {
    if (cipherText.empty()) throw std::invalid_argument("cipherText");
    CheckKeyAndIv(key, iv);
    engine::Bytes plain;
    try {
        plain = engine::Aes::DecryptCbc(key, iv, cipherText);
    } catch (const engine::CryptoError&) {
        // A failed decipher is reported as a wrong key. Base64 errors arise outside this block and
        // stay CryptoError.
        throw std::invalid_argument(kWrongKey);
    }
    // The byte order mark is stripped first so that it does not show up in the returned text.
    return TextCodec::SanitizeUtf8(TextCodec::StripBom(engine::ToString(plain)));
}

}  // namespace game
