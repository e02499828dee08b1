/*
 * Compares MD5 digests, written out as hex, with known values for an empty, a three-byte and a
 * sixteen-byte input.
 */
#include "engine/crypto/Md5.h"

#include <gtest/gtest.h>

#include "HexBytes.h"

namespace {

struct Md5Case {
    std::string input;
    std::string hex;
};

class Md5Vectors : public ::testing::TestWithParam<Md5Case> {};

TEST_P(Md5Vectors, MatchesReferenceDigest) {
    const auto digest = engine::Md5::Of(GetParam().input);
    // The comparison is exact and ToHex writes lower-case digits, so expected digests must be
    // lower case.
    EXPECT_EQ(testhex::ToHex(digest), GetParam().hex);
}

INSTANTIATE_TEST_SUITE_P(CryptoMd5, Md5Vectors,
                         ::testing::Values(Md5Case{"", "d41d8cd98f00b204e9800998ecf8427e"},
                                           Md5Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                                           Md5Case{"CatArenaSave2026!", "4d9376d7a8ad3f73fa1df29520d1bb3a"}));

}  // namespace
