#pragma once
// One-pass block cipher run through OpenSSL's EVP interface, shared by the Triple DES and AES wrappers.
#include <openssl/evp.h>

#include "engine/crypto/Bytes.h"

namespace engine {

class EvpCipher {
public:
    enum class Direction { Encrypt, Decrypt };

    // Runs the whole input through the cipher with PKCS#7 padding. Throws CryptoError on failure
    // (for decryption: a length that is not whole blocks, or padding that does not check out).
    static Bytes Run(const EVP_CIPHER* cipher, Direction direction, ByteView key, ByteView iv, ByteView input);
};

}  // namespace engine
