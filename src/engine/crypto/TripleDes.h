#pragma once
// Two-key Triple DES (EDE, third key = first) in ECB mode with PKCS#7 padding.
#include "engine/crypto/Bytes.h"

namespace engine {

class TripleDes {
public:
    static constexpr std::size_t kKeySize = 16;

    // A key that is not 16 bytes throws std::invalid_argument; a failed decryption throws CryptoError.
    static Bytes EncryptEcb(ByteView key, ByteView plain);
    static Bytes DecryptEcb(ByteView key, ByteView cipher);
};

}  // namespace engine
