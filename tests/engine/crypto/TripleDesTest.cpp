/*
 * Pins triple DES in ECB mode with a sixteen-byte key to the output of the openssl command line,
 * then checks the reusable EcbBlocks against EncryptEcb. The error tests keep two kinds apart: a
 * key of the wrong length throws std::invalid_argument, while unusable data throws CryptoError.
 */
#include "engine/crypto/TripleDes.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "HexBytes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"

namespace {

const engine::Bytes kKey = testhex::FromHex("00112233445566778899aabbccddeeff");

struct DesCase {
    std::string plain;
    std::string base64;  // openssl enc -des-ede -K 00112233445566778899aabbccddeeff -nosalt -base64
};

class TripleDesVectors : public ::testing::TestWithParam<DesCase> {};

TEST_P(TripleDesVectors, MatchesOpensslCommandLine) {
    const auto cipher = engine::TripleDes::EncryptEcb(kKey, engine::AsBytes(GetParam().plain));
    EXPECT_EQ(engine::Base64::Encode(cipher), GetParam().base64);
    EXPECT_EQ(engine::ToString(engine::TripleDes::DecryptEcb(kKey, cipher)), GetParam().plain);
}

// Padding is always added: the empty text gives one block (8 bytes, 12 Base64 characters), and
// "12345678", which fills its block, gains a second one (16 bytes, 24 characters).
INSTANTIATE_TEST_SUITE_P(CryptoTripleDes, TripleDesVectors,
                         ::testing::Values(DesCase{"", "3lFnVR17pg8="}, DesCase{"hello", "o+TecGr5e+c="},
                                           DesCase{"1234567", "BLmIpX6eGTs="},
                                           DesCase{"12345678", "C5+FY/ukbRfeUWdVHXumDw=="}));

TEST(CryptoTripleDes, RejectsKeysThatAreNotSixteenBytes) {
    const engine::Bytes shortKey(8, 1), longKey(24, 1);
    EXPECT_THROW(engine::TripleDes::EncryptEcb(shortKey, engine::AsBytes("x")), std::invalid_argument);
    EXPECT_THROW(engine::TripleDes::DecryptEcb(longKey, engine::Bytes(8)), std::invalid_argument);
    EXPECT_THROW(engine::TripleDes::EcbBlocks{shortKey}, std::invalid_argument);
}

// A cipher kept for many calls gives the blocks of EncryptEcb before its padding block, call after call,
// and refuses what is not whole blocks.
TEST(CryptoTripleDes, KeptBlockCipherGivesEncryptEcbsBlocksCallAfterCall) {
    engine::TripleDes::EcbBlocks blocks(kKey);
    // "12345678" comes twice with a longer text between, so state left over from an earlier call
    // would show as a difference.
    for (const std::string& plain : {std::string("12345678"), std::string("abcdefgh12345678"), std::string("12345678"), std::string(64, 'z')}) {
        const engine::Bytes whole = engine::TripleDes::EncryptEcb(kKey, engine::AsBytes(plain));
        engine::Bytes out(plain.size());
        blocks.Encrypt(engine::AsBytes(plain), out.data());
        // The texts are whole blocks, so EncryptEcb's result is one padding block longer; for 8
        // bytes of text it has 16, and only the first 8 are compared.
        EXPECT_EQ(out, engine::Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(plain.size()))) << plain;
    }
    engine::Bytes out(8);
    // Encrypt adds no padding, so seven bytes cannot be completed to a block and must be refused.
    EXPECT_THROW(blocks.Encrypt(engine::AsBytes("1234567"), out.data()), engine::CryptoError);
}

TEST(CryptoTripleDes, DecryptRejectsPartialBlocksAndEmptyInput) {
    EXPECT_THROW(engine::TripleDes::DecryptEcb(kKey, engine::Bytes(7)), engine::CryptoError);
    // Even an empty text enciphers to one block, so empty cipher data cannot be a valid result.
    EXPECT_THROW(engine::TripleDes::DecryptEcb(kKey, engine::Bytes{}), engine::CryptoError);
}

TEST(CryptoTripleDes, DecryptRejectsBadPadding) {
    // "hello" enciphered under the key, deciphered under another key: the padding does not check out.
    const engine::Bytes otherKey = testhex::FromHex("ffeeddccbbaa99887766554433221100");
    // These are the bytes of the Base64 text for "hello" in the list above. A wrong key can by
    // chance yield valid padding, so a new key or cipher text here must be checked to fail.
    const auto cipher = testhex::FromHex("a3e4de706af97be7");
    EXPECT_THROW(engine::TripleDes::DecryptEcb(otherKey, cipher), engine::CryptoError);
}

}  // namespace
