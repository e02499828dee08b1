/*
 * Both directions check the key and IV lengths in CipherFor, which also picks the CBC variant, and
 * then leave the work and the padding to EvpCipher::Run.
 */
#include "engine/crypto/Aes.h"

#include <stdexcept>
#include <string>

#include "engine/crypto/EvpCipher.h"

namespace engine {
namespace {

const EVP_CIPHER* CipherFor(ByteView key, ByteView iv) {
    // OpenSSL receives the key and IV as bare pointers without lengths, so a short buffer has to
    // be refused here, before it could be read past its end.
    if (iv.size() != Aes::kIvSize)
        throw std::invalid_argument("AES IV must be 16 bytes, got " + std::to_string(iv.size()));
    switch (key.size()) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default:
            throw std::invalid_argument("AES key must be 16, 24 or 32 bytes, got " + std::to_string(key.size()));
    }
}

}  // namespace

Bytes Aes::EncryptCbc(ByteView key, ByteView iv, ByteView plain) {
    return EvpCipher::Run(CipherFor(key, iv), EvpCipher::Direction::Encrypt, key, iv, plain);
}

Bytes Aes::DecryptCbc(ByteView key, ByteView iv, ByteView cipher) {
    return EvpCipher::Run(CipherFor(key, iv), EvpCipher::Direction::Decrypt, key, iv, cipher);
}

}  // namespace engine
