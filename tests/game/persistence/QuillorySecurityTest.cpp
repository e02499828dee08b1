/*
 * Checks a text cipher against known answers and against the failures its callers rely on. The
 * known-answer cases run both directions with the same key text, which gives the AES key as well
 * as the IV. The failure cases go through one helper that turns an exception into its message, so
 * a test can tell apart a bad argument, a wrong key and a length AES rejects. No state is shared
 * between tests apart from the constant key, so they can run in any order.
 */
#include "game/persistence/QuillorySecurity.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/crypto/CryptoError.h"

namespace {

using game::QuillorySecurity;

const std::string kKey = "0123456789abcdef0123456789abcdef";  // 32 bytes: AES-256, IV "0123456789abcdef"

// Catches only std::invalid_argument; an exception of another type passes through and fails the
// test that called. A call that succeeds gives the placeholder text, which can't match an argument
// name.
std::string FailureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "(no invalid_argument)";
}

// Reference values: printf '<text>' | openssl enc -aes-256-cbc -K <hex of kKey> -iv <hex of its first 16> -base64
struct AesAnswer {
    std::string plain;
    std::string key;
    std::string cipher;
};

class PersistenceQuillorySecurityAnswers : public ::testing::TestWithParam<AesAnswer> {};

TEST_P(PersistenceQuillorySecurityAnswers, MatchesOpensslCommandLine) {
    EXPECT_EQ(QuillorySecurity::EncryptStringAES(GetParam().plain, GetParam().key), GetParam().cipher);
    EXPECT_EQ(QuillorySecurity::DecryptStringAES(GetParam().cipher, GetParam().key), GetParam().plain);
}

// The first text is exactly 16 bytes, so padding adds a whole block and the cipher text is 32
// bytes. The second is 4 characters but 12 bytes of UTF-8, which fit one block. The third has a
// 16-byte key, which selects AES-128 and makes key and IV equal.
INSTANTIATE_TEST_SUITE_P(PersistenceQuillorySecurity, PersistenceQuillorySecurityAnswers,
                         ::testing::Values(AesAnswer{R"({"data":"hello"})", kKey,
                                                     "WJ7SPwSt4PcAC/M2thYWPJCJHdJ/bj/FH5wnD27NU9I="},
                                           AesAnswer{"你好，猫", kKey, "gMkmDR6SXzUdNkfUHpMKqA=="},
                                           AesAnswer{"short key", "abcdefghijklmnop", "IHBGwyhV5LjNoByJm1eFwQ=="}));

// The IV comes from the key and not from a random source, so equal input must give equal output.
TEST(PersistenceQuillorySecurity, SameTextTwiceGivesTheSameCipherText) {
    EXPECT_EQ(QuillorySecurity::EncryptStringAES("payload", kKey), QuillorySecurity::EncryptStringAES("payload", kKey));
}

TEST(PersistenceQuillorySecurity, LeadingByteOrderMarkIsDropped) {
    // printf '\xef\xbb\xbfbom text' | openssl enc -aes-256-cbc ...
    EXPECT_EQ(QuillorySecurity::DecryptStringAES("w0qnZIPQ5KcrAE1AZVYLuQ==", kKey), "bom text");
}

TEST(PersistenceQuillorySecurity, ArgumentFailuresNameTheArgument) {
    const engine::Bytes key(32, 1), iv(16, 2), cipher(16, 3), none;
    EXPECT_EQ(FailureOf([&] { QuillorySecurity::EncryptStringToBytes("", key, iv); }), "plainText");
    // With everything empty the text is named, so it is checked before key and IV. Line by line
    // the order is text, key, IV.
    EXPECT_EQ(FailureOf([&] { QuillorySecurity::EncryptStringToBytes("", none, none); }), "plainText");
    EXPECT_EQ(FailureOf([&] { QuillorySecurity::EncryptStringToBytes("x", none, iv); }), "key");
    EXPECT_EQ(FailureOf([&] { QuillorySecurity::EncryptStringToBytes("x", key, none); }), "iv");
    EXPECT_EQ(FailureOf([&] { QuillorySecurity::DecryptStringFromBytes(none, none, none); }), "cipherText");
    EXPECT_EQ(FailureOf([&] { QuillorySecurity::DecryptStringFromBytes(cipher, none, iv); }), "key");
    EXPECT_EQ(FailureOf([&] { QuillorySecurity::DecryptStringFromBytes(cipher, key, none); }), "iv");
    EXPECT_EQ(FailureOf([&] { QuillorySecurity::EncryptStringAES("", kKey); }), "plainText");
    EXPECT_EQ(FailureOf([&] { QuillorySecurity::DecryptStringAES("", kKey); }), "cipherText");
}

// The first key has 15 characters, one below the minimum. In the second call the text isn't Base64
// either, yet the key is blamed, so the key is checked before decoding starts.
TEST(PersistenceQuillorySecurity, KeyShorterThanSixteenCharactersFailsFirst) {
    EXPECT_NE(FailureOf([] { QuillorySecurity::EncryptStringAES("text", "fifteen chars.."); }).find("key"),
              std::string::npos);
    EXPECT_NE(FailureOf([] { QuillorySecurity::DecryptStringAES("!!not base64", "short"); }).find("key"),
              std::string::npos);
}

TEST(PersistenceQuillorySecurity, WrongKeyIsReportedAsSuch) {
    const std::string cipher = QuillorySecurity::EncryptStringAES(R"({"data":"hello"})", kKey);
    EXPECT_EQ(FailureOf([&] { QuillorySecurity::DecryptStringAES(cipher, "fedcba9876543210fedcba9876543210"); }),
              QuillorySecurity::kWrongKey);
}

TEST(PersistenceQuillorySecurity, CipherTextOfPartialBlocksIsAWrongKey) {
    // Ten bytes can't be whole 16-byte AES blocks, although key and IV have valid lengths.
    const engine::Bytes key(32, 1), iv(16, 2), partial(10, 3);
    EXPECT_EQ(FailureOf([&] { QuillorySecurity::DecryptStringFromBytes(partial, key, iv); }),
              "Wrong Decryption Key");
}

TEST(PersistenceQuillorySecurity, KeyOrIvLengthAesCannotTakeIsPassedOnUnchanged) {
    // The cipher text is one whole block here, so only the 20-byte key or the 8-byte IV can cause
    // the failure.
    const engine::Bytes badKey(20, 1), key(32, 1), badIv(8, 2), cipher(16, 3);
    const std::string keyFailure = FailureOf([&] { QuillorySecurity::DecryptStringFromBytes(cipher, badKey, badIv); });
    EXPECT_NE(keyFailure, "Wrong Decryption Key");
    EXPECT_NE(FailureOf([&] { QuillorySecurity::DecryptStringFromBytes(cipher, key, badIv); }), "Wrong Decryption Key");
    // A 20-character key text is 20 key bytes: not an AES length.
    EXPECT_THROW(QuillorySecurity::EncryptStringAES("x", "0123456789abcdefghij"), std::invalid_argument);
}

// Sixteen characters of three bytes each make 48 bytes, where an AES IV takes exactly 16.
TEST(PersistenceQuillorySecurity, NonAsciiKeyGivesAnIvAesCannotTake) {
    // The first 16 characters of this key are more than 16 bytes of UTF-8.
    EXPECT_THROW(QuillorySecurity::EncryptStringAES("x", "密钥密钥密钥密钥密钥密钥密钥密钥"), std::invalid_argument);
}

// The key is long enough to pass its check, so the call reaches the decoder.
TEST(PersistenceQuillorySecurity, BadBase64GoesToTheCaller) {
    EXPECT_THROW(QuillorySecurity::DecryptStringAES("@@@@", kKey), engine::CryptoError);
}

}  // namespace
