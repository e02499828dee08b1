/*
 * Hashes the whole input in one OpenSSL call and throws CryptoError unless it reports exactly 16
 * bytes.
 */
#include "engine/crypto/Md5.h"

#include <openssl/evp.h>

#include "engine/crypto/CryptoError.h"

namespace engine {

Md5::Digest Md5::Of(ByteView data) {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size())
        throw CryptoError("MD5 digest failed");
    return digest;
}

}  // namespace engine
