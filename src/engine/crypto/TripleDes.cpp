#include "engine/crypto/TripleDes.h"

#include <stdexcept>
#include <string>

#include "engine/crypto/EvpCipher.h"

namespace engine {
namespace {

void CheckKey(ByteView key) {
    if (key.size() != TripleDes::kKeySize)
        throw std::invalid_argument("Triple DES key must be 16 bytes, got " + std::to_string(key.size()));
}

}  // namespace

Bytes TripleDes::EncryptEcb(ByteView key, ByteView plain) {
    CheckKey(key);
    return EvpCipher::Run(EVP_des_ede_ecb(), EvpCipher::Direction::Encrypt, key, {}, plain);
}

Bytes TripleDes::DecryptEcb(ByteView key, ByteView cipher) {
    CheckKey(key);
    return EvpCipher::Run(EVP_des_ede_ecb(), EvpCipher::Direction::Decrypt, key, {}, cipher);
}

}  // namespace engine
