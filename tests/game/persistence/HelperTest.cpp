/*
 * Pins down the stored form of encrypted save text: triple DES in ECB mode under the MD5 of the
 * pass phrase, padded to whole 8-byte blocks and written as Base64. Sizes, round trips and fixed
 * reference values guard the format, since a change to any of these steps would leave existing
 * saves unreadable. Further tests cover input that must be refused with CryptoError and input that
 * is tolerated, such as white space and malformed UTF-8. The pass phrase is state shared by all of
 * Helper, so the fixture sets it before each test.
 */
#include "game/persistence/Helper.h"

#include <gtest/gtest.h>

#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/TripleDes.h"
#include "game/persistence/SavePassphrase.h"

namespace {

class PersistenceHelper : public ::testing::Test {
protected:
    // Needed before every test because one of them switches to another phrase, which would
    // otherwise carry over into the tests that follow it in the same process.
    void SetUp() override { game::Helper::SetPassphrase(game::SavePassphrase::kDefault); }
};

TEST_F(PersistenceHelper, DefaultPassphraseIsSeventeenAsciiCharacters) {
    const std::string passphrase = game::SavePassphrase::kDefault;
    EXPECT_EQ(passphrase.size(), 17u);
    for (char c : passphrase) EXPECT_TRUE(c > 0x20 && c < 0x7f);
    // Despite its name, `hash` returns the pass phrase itself; the MD5 step comes later, when the
    // key is made.
    EXPECT_EQ(game::Helper::hash(), passphrase);
}

struct SizeCase {
    std::size_t plainBytes;
    std::size_t cipherBytes;
};

class PersistenceHelperSizes : public PersistenceHelper, public ::testing::WithParamInterface<SizeCase> {};

// Padding is added even when the text already fills its blocks, so the cipher takes (n / 8 + 1) *
// 8 bytes: 7 bytes give 8, but 8 give 16.
TEST_P(PersistenceHelperSizes, CipherIsWholeBlocksWithAlwaysSomePadding) {
    const std::string plain(GetParam().plainBytes, 'k');
    const std::string encrypted = game::Helper::Encrypt(plain);
    EXPECT_EQ(engine::Base64::Decode(encrypted).size(), GetParam().cipherBytes);
    // Base64 writes 4 characters for each started group of 3 bytes; 104 cipher bytes make 35
    // groups and so 140 characters.
    EXPECT_EQ(encrypted.size(), 4 * ((GetParam().cipherBytes + 2) / 3));
    EXPECT_EQ(game::Helper::Decrypt(encrypted), plain);
}

INSTANTIATE_TEST_SUITE_P(PersistenceHelper, PersistenceHelperSizes,
                         ::testing::Values(SizeCase{0, 8}, SizeCase{1, 8}, SizeCase{7, 8}, SizeCase{8, 16},
                                           SizeCase{9, 16}, SizeCase{16, 24}, SizeCase{100, 104}));

// Empty text still becomes one block of pure padding: 8 bytes, hence 12 Base64 characters.
TEST_F(PersistenceHelper, EmptyTextGivesTwelveCharacters) {
    const std::string encrypted = game::Helper::Encrypt("");
    EXPECT_EQ(encrypted.size(), 12u);
    EXPECT_EQ(game::Helper::Decrypt(encrypted), "");
}

// Reference values: printf '<text>' | openssl enc -des-ede -K 4d9376d7a8ad3f73fa1df29520d1bb3a -nosalt -base64
// (the key is the MD5 of the default pass phrase).
struct KnownAnswer {
    std::string plain;
    std::string encrypted;
};

class PersistenceHelperKnownAnswers : public PersistenceHelper, public ::testing::WithParamInterface<KnownAnswer> {};

TEST_P(PersistenceHelperKnownAnswers, MatchesOpensslCommandLine) {
    EXPECT_EQ(game::Helper::Encrypt(GetParam().plain), GetParam().encrypted);
    EXPECT_EQ(game::Helper::Decrypt(GetParam().encrypted), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(PersistenceHelper, PersistenceHelperKnownAnswers,
                         ::testing::Values(KnownAnswer{"hello", "rwYxvD4WXe0="},
                                           KnownAnswer{"蓝色忍者", "RlnYbLwLTS+x+4tzTzl85w=="},
                                           KnownAnswer{"<SaveState />", "e0yZwBu5xWFnv7SvLtkxkg=="}));

TEST_F(PersistenceHelper, ChineseTextSurvivesUnchanged) {
    const std::string text = "<equippedSkinName>功夫猫 · 第二号</equippedSkinName>";
    EXPECT_EQ(game::Helper::Decrypt(game::Helper::Encrypt(text)), text);
}

// There is no salt or random start value, so the output depends on text and phrase alone. The two
// texts here share their first block, "same tex", and differ only in the second.
TEST_F(PersistenceHelper, EqualInputsGiveEqualOutputs) {
    EXPECT_EQ(game::Helper::Encrypt("same text"), game::Helper::Encrypt("same text"));
    EXPECT_NE(game::Helper::Encrypt("same text"), game::Helper::Encrypt("same text!"));
}

TEST_F(PersistenceHelper, DecryptSkipsWhiteSpaceInTheBase64) {
    EXPECT_EQ(game::Helper::Decrypt(" rwYx\nvD4W\r\nXe0= \n"), "hello");
}

class PersistenceHelperRejects : public PersistenceHelper, public ::testing::WithParamInterface<std::string> {};

// The cases fail at different stages: a wrong character or missing "=" in the Base64, a length
// that is no multiple of 8, or padding that does not check out after decryption. Empty input is
// refused too, because even empty text encrypts to one block.
TEST_P(PersistenceHelperRejects, DecryptFails) {
    EXPECT_THROW(game::Helper::Decrypt(GetParam()), engine::CryptoError);
}

INSTANTIATE_TEST_SUITE_P(PersistenceHelper, PersistenceHelperRejects,
                         ::testing::Values("not base64 at all!", "rwYxvD4WXe0", "rwYx*D4WXe0=",
                                           "AAAAAAA=",       // 5 bytes: not whole blocks
                                           "AAAAAAAAAAAA",   // 9 bytes
                                           "", "AAAAAAAAAAA="));  // 0 and 8 bytes of garbage padding

// A wrong key is noticed only through the padding of the garbled last block, so the text and both
// phrases are fixed to give the same result on every run.
TEST_F(PersistenceHelper, AnotherPassphraseCannotReadTheSave) {
    const std::string encrypted = game::Helper::Encrypt("hello");
    game::Helper::SetPassphrase("AnotherPhrase9999");
    EXPECT_THROW(game::Helper::Decrypt(encrypted), engine::CryptoError);
}

TEST_F(PersistenceHelper, MalformedUtf8BecomesReplacementCharacters) {
    const auto key = engine::Md5::Of(game::Helper::hash());
    // 0xff can never occur in UTF-8, and 0xc3 opens a two-byte character that "(" cannot complete.
    // Each becomes one U+FFFD (EF BF BD), while the "(" itself is kept.
    const std::string raw = "ok\xff\xc3(end";
    // Encrypts the raw bytes with the engine's own primitives, following the same steps as Helper,
    // so that the malformed bytes reach Decrypt exactly as written.
    const std::string encrypted = engine::Base64::Encode(engine::TripleDes::EncryptEcb(key, engine::AsBytes(raw)));
    EXPECT_EQ(game::Helper::Decrypt(encrypted), "ok\xEF\xBF\xBD\xEF\xBF\xBD(end");
}

}  // namespace
