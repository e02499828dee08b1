#pragma once
// The save record's Triple DES (ECB) encipherment, kept from one save to the next: ECB enciphers every
// 8-byte block on its own, so the blocks that are the same as in the last text keep their cipher text
// and only the changed ones and the padded end are enciphered again. The result is byte for byte
// TripleDes::EncryptEcb's.
#include "engine/crypto/Bytes.h"

namespace game {

class SaveCipher {
public:
    static constexpr std::size_t kBlock = 8;

    engine::Bytes Encrypt(engine::ByteView key, engine::ByteView plain);

private:
    void EncryptRun(engine::ByteView key, engine::ByteView plain, std::size_t first, std::size_t end);

    engine::Bytes key_;
    engine::Bytes plain_;
    engine::Bytes cipher_;  // of plain_ under key_, padding block included
};

}  // namespace game
