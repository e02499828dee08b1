#include "game/persistence/SaveCipher.h"

#include <algorithm>

#include "engine/crypto/TripleDes.h"

namespace game {

engine::Bytes SaveCipher::Encrypt(engine::ByteView key, engine::ByteView plain) {
    const std::size_t whole = plain.size() / kBlock;  // blocks without padding
    const bool sameKey = std::equal(key.begin(), key.end(), key_.begin(), key_.end());
    const std::size_t kept = sameKey ? std::min(plain_.size(), plain.size()) / kBlock : 0;
    cipher_.resize((whole + 1) * kBlock);
    // Runs of changed whole blocks, each enciphered in one call.
    for (std::size_t b = 0; b < whole;) {
        const auto same = [&](std::size_t i) {
            return i < kept && std::equal(plain.begin() + i * kBlock, plain.begin() + (i + 1) * kBlock,
                                          plain_.begin() + i * kBlock);
        };
        if (same(b)) {
            ++b;
            continue;
        }
        std::size_t end = b + 1;
        while (end < whole && !same(end)) ++end;
        EncryptRun(key, plain, b, end);
        b = end;
    }
    // The last block: the rest of the text with its padding.
    const engine::Bytes last = engine::TripleDes::EncryptEcb(key, plain.subspan(whole * kBlock));
    std::copy(last.begin(), last.begin() + kBlock, cipher_.begin() + whole * kBlock);
    key_.assign(key.begin(), key.end());
    plain_.assign(plain.begin(), plain.end());
    return cipher_;
}

// Blocks [first, end) of `plain`: their cipher text is the first blocks of EncryptEcb's answer (the
// padding block it adds is dropped).
void SaveCipher::EncryptRun(engine::ByteView key, engine::ByteView plain, std::size_t first, std::size_t end) {
    const engine::Bytes run = engine::TripleDes::EncryptEcb(key, plain.subspan(first * kBlock, (end - first) * kBlock));
    std::copy(run.begin(), run.begin() + static_cast<std::ptrdiff_t>((end - first) * kBlock),
              cipher_.begin() + static_cast<std::ptrdiff_t>(first * kBlock));
}

}  // namespace game
