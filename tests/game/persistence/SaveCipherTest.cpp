// The kept save encipherment gives exactly the cipher text of a fresh one, whatever changed since the
// last save.
#include "game/persistence/SaveCipher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/crypto/Md5.h"
#include "engine/crypto/TripleDes.h"

namespace {

using engine::AsBytes;

// Both keys are 16 bytes, the size of an MD5 digest, which triple DES takes as a two-part key.
const std::string kKey = "0123456789abcdef";
const std::string kOtherKey = "fedcba9876543210";

TEST(SaveCipherTest, EverySaveEnciphersExactlyAsAFreshCipherWhateverChangedSinceTheLast) {
    struct Step {
        const char* change;
        std::function<void(std::string&)> make;
        const std::string* key;
    };
    const std::string record = "<SaveState><bestKill>9</bestKill><totalKillCount>99</totalKillCount>"
                               "<skinsStatus><name>Pirate</name><isLocked>true</isLocked></skinsStatus></SaveState>";
    // The steps build on each other and must stay in this order: 99 becomes 89, then 100, then 77,
    // each found by its former value. The text is then 151 bytes, cut to 144 (18 blocks of 8) and
    // grown to 152.
    const Step steps[] = {
        {"the first save", [&](std::string& t) { t = record; }, &kKey},
        {"the same text", [](std::string&) {}, &kKey},
        {"a digit in the middle", [](std::string& t) { t[t.find("99")] = '8'; }, &kKey},
        {"one character more", [](std::string& t) { t.replace(t.find("89"), 2, "100"); }, &kKey},
        {"one character less", [](std::string& t) { t.replace(t.find("100"), 3, "77"); }, &kKey},
        {"the first block", [](std::string& t) { t[1] = 's'; }, &kKey},
        {"the last byte", [](std::string& t) { t.back() = '!'; }, &kKey},
        {"cut to whole blocks", [](std::string& t) { t.resize(t.size() / 8 * 8); }, &kKey},
        {"grown by a whole block", [](std::string& t) { t += "12345678"; }, &kKey},
        {"two changes apart", [](std::string& t) { t[3] = 'x', t[t.size() - 20] = 'y'; }, &kKey},
        {"another key", [](std::string&) {}, &kOtherKey},
        {"back to the first key", [](std::string& t) { t[5] = 'q'; }, &kKey},
        {"shorter than a block", [](std::string& t) { t = "<a/>"; }, &kKey},
        {"empty", [](std::string& t) { t.clear(); }, &kKey},
        {"the record again", [&](std::string& t) { t = record; }, &kKey},
    };
    // One cipher and one text live through all steps, so anything kept from an earlier save would
    // show up as a difference in a later one.
    game::SaveCipher cipher;
    std::string text;
    for (const Step& step : steps) {
        step.make(text);
        // The right side keeps nothing between calls. In ECB equal blocks under one key encipher
        // equally, so reusing unchanged blocks is allowed, but not after the key changed.
        EXPECT_EQ(cipher.Encrypt(AsBytes(*step.key), AsBytes(text)),
                  engine::TripleDes::EncryptEcb(AsBytes(*step.key), AsBytes(text)))
            << step.change;
    }
}

TEST(SaveCipherTest, TheKeptKeyIsAlwaysTheDigestOfTheCurrentPassPhrase) {
    game::SaveCipher cipher;
    // The same phrase twice in a row, a change, an empty phrase and a return to the first: a
    // digest kept too long fails at one of the changes.
    for (const char* phrase : {"first phrase", "first phrase", "another one", "", "first phrase"})
        EXPECT_EQ(cipher.KeyOf(phrase), engine::Md5::Of(std::string_view(phrase))) << '"' << phrase << '"';
}

}  // namespace
