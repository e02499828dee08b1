/*
 * Checks AES in CBC mode: known ciphertexts for the three key lengths, the exceptions for bad
 * lengths and a wrong key, and the size of padded output. The known cases share one plaintext and
 * IV and run through a single parameterised test that encrypts, compares and decrypts back.
 */
#include "engine/crypto/Aes.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "HexBytes.h"
#include "engine/crypto/CryptoError.h"

namespace {

// 19 bytes, so it fills one block and part of a second; padding brings it to 32 bytes, or 64 hex
// digits of ciphertext.
const std::string kPlain = "The quick brown fox";
const engine::Bytes kIv = testhex::FromHex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");

struct AesCase {
    std::string keyHex;
    std::string cipherHex;  // openssl enc -aes-<bits>-cbc -K <key> -iv f0f1...ff
};

class AesVectors : public ::testing::TestWithParam<AesCase> {};

TEST_P(AesVectors, KeyLengthSelectsTheVariant) {
    const auto key = testhex::FromHex(GetParam().keyHex);
    const auto cipher = engine::Aes::EncryptCbc(key, kIv, engine::AsBytes(kPlain));
    EXPECT_EQ(testhex::ToHex(cipher), GetParam().cipherHex);
    EXPECT_EQ(engine::ToString(engine::Aes::DecryptCbc(key, kIv, cipher)), kPlain);
}

INSTANTIATE_TEST_SUITE_P(
    CryptoAes, AesVectors,
    ::testing::Values(
        AesCase{"000102030405060708090a0b0c0d0e0f", "639dd4c509b902e13dd2ee7500cf3af9e7a8c0b03e456ea228c0f4cf067be708"},
        AesCase{"000102030405060708090a0b0c0d0e0f1011121314151617",
                "227a8bf0a95ed1de5f17d5ab73dd13459e3e87caaa4d1a8b83af90d23a5f41b4"},
        AesCase{"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
                "84f474f35a3090a82aae847eff728ab224fb5dc1eef872887ee40b5ff449983e"}));

TEST(CryptoAes, RejectsKeyAndIvLengthsAesCannotTake) {
    const engine::Bytes key16(16, 7);
    EXPECT_THROW(engine::Aes::EncryptCbc(engine::Bytes(20, 7), kIv, engine::AsBytes("x")), std::invalid_argument);
    EXPECT_THROW(engine::Aes::EncryptCbc(key16, engine::Bytes(8, 0), engine::AsBytes("x")), std::invalid_argument);
    // The ciphertext is one whole block, which leaves the 17-byte IV as the only wrong length.
    EXPECT_THROW(engine::Aes::DecryptCbc(key16, engine::Bytes(17, 0), engine::Bytes(16)), std::invalid_argument);
}

TEST(CryptoAes, WrongKeyFailsAsCryptoError) {
    const auto key = testhex::FromHex("000102030405060708090a0b0c0d0e0f");
    const auto cipher = engine::Aes::EncryptCbc(key, kIv, engine::AsBytes(kPlain));
    engine::Bytes wrongKey = key;
    // CBC itself does not notice a wrong key; the error comes from padding that no longer fits.
    // Roughly one wrong key in 256 yields fitting padding by chance, so other fixed values here
    // could change the outcome.
    wrongKey[0] ^= 0x5a;
    EXPECT_THROW(engine::Aes::DecryptCbc(wrongKey, kIv, cipher), engine::CryptoError);
}

TEST(CryptoAes, FullBlockInputGetsAnExtraPaddingBlock) {
    const engine::Bytes key(32, 1);
    EXPECT_EQ(engine::Aes::EncryptCbc(key, kIv, engine::Bytes(16, 'a')).size(), 32u);
    EXPECT_EQ(engine::Aes::EncryptCbc(key, kIv, engine::Bytes{}).size(), 16u);
}

}  // namespace
