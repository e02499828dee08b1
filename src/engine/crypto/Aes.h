#pragma once
// AES in CBC mode with PKCS#7 padding; the key length (16, 24 or 32 bytes) selects AES-128/192/256.
#include "engine/crypto/Bytes.h"

namespace engine {

class Aes {
public:
    static constexpr std::size_t kIvSize = 16;

    // A key or IV of a length AES cannot take throws std::invalid_argument; a failed decryption
    // (usually a wrong key, seen as bad padding) throws CryptoError.
    static Bytes EncryptCbc(ByteView key, ByteView iv, ByteView plain);
    static Bytes DecryptCbc(ByteView key, ByteView iv, ByteView cipher);
};

}  // namespace engine
