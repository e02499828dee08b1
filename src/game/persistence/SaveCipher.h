#pragma once
// The save record's Triple DES (ECB) encipherment, kept from one save to the next: ECB enciphers every
// 8-byte block on its own, so the blocks that are the same as in the last text keep their cipher text
// and only the changed ones and the padded end are enciphered again, by a cipher set up once per key.
// The result is byte for byte TripleDes::EncryptEcb's. The key derived from the pass phrase is kept too.
#include <memory>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/TripleDes.h"

namespace game {

class SaveCipher {
public:
    static constexpr std::size_t kBlock = 8;

    // TripleDes::EncryptEcb(key, plain).
    engine::Bytes Encrypt(engine::ByteView key, engine::ByteView plain);
    // Md5::Of(passphrase), worked out again only for another pass phrase.
    const engine::Md5::Digest& KeyOf(std::string_view passphrase);

private:
    void EncryptRun(engine::ByteView plain, std::size_t first, std::size_t end);

    engine::Bytes key_;
    engine::Bytes plain_;
    engine::Bytes cipher_;  // of plain_ under key_, padding block included
    std::unique_ptr<engine::TripleDes::EcbBlocks> blocks_;
    std::string passphrase_;
    engine::Md5::Digest passphraseKey_{};
    bool passphraseKnown_ = false;
};

}  // namespace game
