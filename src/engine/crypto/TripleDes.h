#pragma once
// Two-key Triple DES (EDE, third key = first) in ECB mode with PKCS#7 padding.
#include <memory>

#include "engine/crypto/Bytes.h"

namespace engine {

class TripleDes {
public:
    static constexpr std::size_t kKeySize = 16;

    // A key that is not 16 bytes throws std::invalid_argument; a failed decryption throws CryptoError.
    static Bytes EncryptEcb(ByteView key, ByteView plain);
    static Bytes DecryptEcb(ByteView key, ByteView cipher);

    // Enciphers whole 8-byte blocks in ECB mode under one key, without padding, with the cipher set up
    // once for all calls: the same blocks EncryptEcb gives before its padding block.
    class EcbBlocks {
    public:
        explicit EcbBlocks(ByteView key);  // throws like EncryptEcb
        ~EcbBlocks();
        EcbBlocks(const EcbBlocks&) = delete;
        EcbBlocks& operator=(const EcbBlocks&) = delete;
        // `plain` is whole blocks; `out` has room for as many bytes. Throws CryptoError on failure.
        void Encrypt(ByteView plain, std::uint8_t* out);

    private:
        struct Context;
        std::unique_ptr<Context> context_;
    };
};

}  // namespace engine
