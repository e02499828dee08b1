/*
 * Enciphers successive versions of a text while redoing as little work as it can. Encrypt compares
 * the new text with the one kept from the last call, block by block, and overwrites the changed
 * places in the kept cipher text. The key, text and cipher text it keeps must therefore always
 * belong together.
 */
#include "game/persistence/SaveCipher.h"

#include <algorithm>
#include <array>

namespace game {

engine::Bytes SaveCipher::Encrypt(engine::ByteView key, engine::ByteView plain) {
    const std::size_t whole = plain.size() / kBlock;  // blocks without padding
    const bool sameKey = blocks_ && std::equal(key.begin(), key.end(), key_.begin(), key_.end());
    if (!sameKey) {
        blocks_ = std::make_unique<engine::TripleDes::EcbBlocks>(key);
        key_.assign(key.begin(), key.end());
    }
    // Only whole blocks present in both texts can match: lengths 20 and 23 give 2. A new key gives
    // 0, so everything is redone.
    const std::size_t kept = sameKey ? std::min(plain_.size(), plain.size()) / kBlock : 0;
    // There is always a padding block: 20 bytes give 24, and 16 bytes also give 24. Resizing keeps
    // the earlier blocks that are reused.
    cipher_.resize((whole + 1) * kBlock);
    const auto same = [&](std::size_t i) {
        return i < kept && std::equal(plain.begin() + static_cast<std::ptrdiff_t>(i * kBlock),
                                      plain.begin() + static_cast<std::ptrdiff_t>((i + 1) * kBlock),
                                      plain_.begin() + static_cast<std::ptrdiff_t>(i * kBlock));
    };
    // Runs of changed whole blocks, each enciphered in one call.
    for (std::size_t b = 0; b < whole;) {
        if (same(b)) {
            ++b;
            continue;
        }
        std::size_t end = b + 1;
        while (end < whole && !same(end)) ++end;
        EncryptRun(plain, b, end);
        b = end;
    }
    // The last block: the rest of the text padded as PKCS#7 pads it (n bytes of value n).
    const std::size_t rest = plain.size() - whole * kBlock;
    std::array<std::uint8_t, kBlock> last;
    std::copy(plain.begin() + static_cast<std::ptrdiff_t>(whole * kBlock), plain.end(), last.begin());
    // With 20 bytes, 4 are left over and four bytes of value 4 follow; with none left over, the
    // block is eight bytes of value 8.
    std::fill(last.begin() + static_cast<std::ptrdiff_t>(rest), last.end(), static_cast<std::uint8_t>(kBlock - rest));
    blocks_->Encrypt(last, cipher_.data() + whole * kBlock);
    // Replaced last, since the comparisons above need the previous text.
    plain_.assign(plain.begin(), plain.end());
    return cipher_;
}

void SaveCipher::EncryptRun(engine::ByteView plain, std::size_t first, std::size_t end) {
    blocks_->Encrypt(plain.subspan(first * kBlock, (end - first) * kBlock), cipher_.data() + first * kBlock);
}

const engine::Md5::Digest& SaveCipher::KeyOf(std::string_view passphrase) {
    // The flag tells a digest not yet computed from one kept for an empty pass phrase.
    if (!passphraseKnown_ || passphrase_ != passphrase) {
        passphraseKey_ = engine::Md5::Of(passphrase);
        passphrase_ = passphrase;
        passphraseKnown_ = true;
    }
    return passphraseKey_;
}

}  // namespace game
