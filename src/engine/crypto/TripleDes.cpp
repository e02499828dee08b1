/*
 * The one-shot calls check the key and go through EvpCipher::Run, which pads. EcbBlocks keeps its
 * own OpenSSL context with padding switched off, so many calls can share one key setup.
 */
#include "engine/crypto/TripleDes.h"

#include <stdexcept>
#include <string>

#include "engine/crypto/CryptoError.h"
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

// Owns the OpenSSL context. If the EcbBlocks constructor throws, this member is already built and
// still frees it; freeing null does nothing.
struct TripleDes::EcbBlocks::Context {
    EVP_CIPHER_CTX* cipher = nullptr;
    ~Context() { EVP_CIPHER_CTX_free(cipher); }
};

TripleDes::EcbBlocks::EcbBlocks(ByteView key) : context_(std::make_unique<Context>()) {
    CheckKey(key);
    context_->cipher = EVP_CIPHER_CTX_new();
    if (!context_->cipher || EVP_EncryptInit_ex(context_->cipher, EVP_des_ede_ecb(), nullptr, key.data(), nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context_->cipher, 0) != 1)
        throw CryptoError("DES-EDE encryption failed: cannot set up the cipher");
}

// Defined here because unique_ptr needs the complete Context type to delete it.
TripleDes::EcbBlocks::~EcbBlocks() = default;

void TripleDes::EcbBlocks::Encrypt(ByteView plain, std::uint8_t* out) {
    int written = 0;
    // With padding off, whole blocks come out at once and in equal length. A partial block would
    // be held back in the context and run into the next call.
    if (plain.size() % 8 != 0 ||
        EVP_EncryptUpdate(context_->cipher, out, &written, plain.data(), static_cast<int>(plain.size())) != 1 ||
        static_cast<std::size_t>(written) != plain.size())
        throw CryptoError("DES-EDE encryption failed");
}

Bytes TripleDes::DecryptEcb(ByteView key, ByteView cipher) {
    CheckKey(key);
    return EvpCipher::Run(EVP_des_ede_ecb(), EvpCipher::Direction::Decrypt, key, {}, cipher);
}

}  // namespace engine
