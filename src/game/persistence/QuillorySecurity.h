#pragma once
// AES-CBC string cipher of the cross-promotion messages: the key text's UTF-8 bytes are the key and
// the first 16 characters of the key text are the IV. Failures are std::invalid_argument naming the
// argument ("plainText", "cipherText", "key", "iv") or "Wrong Decryption Key"; bad Base64 is engine::CryptoError.
#include <string>

#include "engine/crypto/Bytes.h"

namespace game {

class QuillorySecurity {
public:
    static constexpr const char* kWrongKey = "Wrong Decryption Key";

    static std::string EncryptStringAES(const std::string& plainText, const std::string& key);
    static std::string DecryptStringAES(const std::string& cipherText, const std::string& key);
    static engine::Bytes EncryptStringToBytes(const std::string& plainText, engine::ByteView key, engine::ByteView iv);
    static std::string DecryptStringFromBytes(engine::ByteView cipherText, engine::ByteView key, engine::ByteView iv);
};

}  // namespace game
