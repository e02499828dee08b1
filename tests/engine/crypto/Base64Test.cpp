/*
 * Checks Base64 encoding and decoding with fixed pairs run in both directions, a round trip over
 * the 256 byte values, and malformed texts that the decoder must refuse with CryptoError. The two
 * parameterised suites take their cases from the INSTANTIATE lists, so a new vector needs only a
 * new entry there.
 */
#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>

#include "engine/crypto/CryptoError.h"

namespace {

struct Base64Case {
    std::string plain;
    std::string encoded;
};

class Base64Vectors : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Vectors, EncodesAndDecodes) {
    EXPECT_EQ(engine::Base64::Encode(GetParam().plain), GetParam().encoded);
    EXPECT_EQ(engine::ToString(engine::Base64::Decode(GetParam().encoded)), GetParam().plain);
}

// RFC 4648 section 10.
INSTANTIATE_TEST_SUITE_P(CryptoBase64, Base64Vectors,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                                           Base64Case{"foo", "Zm9v"}, Base64Case{"foob", "Zm9vYg=="},
                                           Base64Case{"fooba", "Zm9vYmE="}, Base64Case{"foobar", "Zm9vYmFy"}));

TEST(CryptoBase64, EncodingHasNoLineBreaks) {
    // 300 bytes make 100 groups of three, each giving four characters, so the result is 400 long
    // without padding; line breaks would lengthen it.
    const std::string encoded = engine::Base64::Encode(std::string(300, 'x'));
    EXPECT_EQ(encoded.size(), 400u);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
}

TEST(CryptoBase64, EncodesAllByteValues) {
    engine::Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    EXPECT_EQ(engine::Base64::Decode(engine::Base64::Encode(all)), all);
}

TEST(CryptoBase64, DecodeSkipsWhiteSpace) {
    EXPECT_EQ(engine::ToString(engine::Base64::Decode(" Zm9v\r\nYm\tFy \n")), "foobar");
    // The space stands between the last symbol and the padding sign, so skipping must work inside
    // a group too.
    EXPECT_EQ(engine::ToString(engine::Base64::Decode("Zm8 =")), "fo");
}

class Base64Rejects : public ::testing::TestWithParam<std::string> {};

TEST_P(Base64Rejects, MalformedInput) { EXPECT_THROW(engine::Base64::Decode(GetParam()), engine::CryptoError); }

// The cases cover incomplete groups, characters outside the standard alphabet (the URL-safe - and
// _ among them), and padding that is misplaced, excessive or followed by more data.
INSTANTIATE_TEST_SUITE_P(CryptoBase64, Base64Rejects,
                         ::testing::Values("Zm9", "Zm9vY", "Zm9v!", "Zm-v", "Zm_v", "Zg=a", "Z===", "====",
                                           "Zg==Zg==", "Zm9v\x01", "\xC3\xA9\xC3\xA9"));

}  // namespace
