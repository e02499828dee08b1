/*
 * Run checks the input length, sets up a context for the given cipher and direction, feeds it the
 * input in one update and lets the final step add or check the padding. The context is owned by a
 * smart pointer, so it is freed on every throw as well.
 */
#include "engine/crypto/EvpCipher.h"

#include <memory>
#include <string>

#include "engine/crypto/CryptoError.h"

namespace engine {
namespace {

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

}  // namespace

Bytes EvpCipher::Run(const EVP_CIPHER* cipher, Direction direction, ByteView key, ByteView iv, ByteView input) {
    const bool encrypt = direction == Direction::Encrypt;
    const std::string what = std::string(EVP_CIPHER_get0_name(cipher)) + (encrypt ? " encryption" : " decryption");
    const auto block = static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher));
    // Padded cipher text holds at least one block, so empty input is an error when decrypting but
    // not when encrypting.
    if (!encrypt && (input.empty() || input.size() % block != 0))
        throw CryptoError(what + " failed: cipher text of " + std::to_string(input.size()) +
                          " bytes is not a whole number of " + std::to_string(block) + "-byte blocks");

    Context context(EVP_CIPHER_CTX_new());
    if (!context) throw CryptoError(what + " failed: out of memory");
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.empty() ? nullptr : iv.data(),
                          encrypt ? 1 : 0) != 1)
        throw CryptoError(what + " failed: cannot set up the cipher");

    // Encryption can grow by a full block: 16 bytes of input with 16-byte blocks give 32.
    Bytes out(input.size() + block);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        throw CryptoError(what + " failed");
    int tail = 0;
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &tail) != 1)
        throw CryptoError(what + " failed: bad padding");
    // Only now is the real length known, since decryption drops the padding.
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

}  // namespace engine
