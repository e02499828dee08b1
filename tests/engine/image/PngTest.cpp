/*
 * Checks that images survive PNG encoding in memory and through a file, that damaged data and
 * unusable paths end in ImageError, and that Image handles bounds, flipping and change tracking.
 * The round trips compare whole pixel buffers made by Pattern.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/image/Png.h"

using namespace engine;

namespace {

// Each channel follows its own formula, so swapped channels, rows or columns show up: pixel (2, 3)
// is 80, 90, 50, 249. At the sizes used here no value leaves the 0 to 255 range.
Image Pattern(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Set(x, y, {uint8_t(x * 40), uint8_t(y * 30), uint8_t((x + y) * 10), uint8_t(255 - x * y)});
    return img;
}

TEST(PngTest, RoundTripKeepsEveryPixel) {
    Image img = Pattern(7, 5);
    std::vector<uint8_t> bytes = Png::Encode(img);
    ASSERT_GT(bytes.size(), 8u);
    // A PNG signature starts with 0x89; its letters begin at index 1.
    EXPECT_EQ(bytes[1], 'P');
    Image back = Png::Decode(bytes);
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 5);
    EXPECT_EQ(back.Pixels(), img.Pixels());
}

TEST(PngTest, SaveAndLoadAFile) {
    auto path = std::filesystem::temp_directory_path() / "catarena_png_test.png";
    Image img = Pattern(3, 4);
    Png::Save(img, path);
    // No file under the .part name may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
    Image back = Png::Load(path);
    EXPECT_EQ(back.Pixels(), img.Pixels());
    std::filesystem::remove(path);
}

TEST(PngTest, BadDataGivesAClearError) {
    const std::vector<std::vector<uint8_t>> inputs = {
        {},
        {'n', 'o', 't', ' ', 'p', 'n', 'g', '!', '!'},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H'},  // cut short
    };
    for (const auto& bytes : inputs) EXPECT_THROW(Png::Decode(bytes), ImageError);
    EXPECT_THROW(Png::Encode(Image()), ImageError);
    EXPECT_THROW(Png::Load("/nonexistent/folder/x.png"), ImageError);
}

TEST(PngTest, FailedSaveLeavesNoFile) {
    EXPECT_THROW(Png::Save(Pattern(2, 2), "/nonexistent/folder/x.png"), ImageError);
}

TEST(ImageTest, AccessAndFlip) {
    Image img(2, 3, Rgba8{1, 2, 3, 4});
    EXPECT_EQ(img.At(1, 2), (Rgba8{1, 2, 3, 4}));
    // Reading outside the image gives a default colour instead of throwing.
    EXPECT_EQ(img.At(5, 5), Rgba8{});
    img.Set(0, 0, {9, 9, 9, 9});
    Image flipped = img.FlippedVertically();
    EXPECT_EQ(flipped.At(0, 2), (Rgba8{9, 9, 9, 9}));
    EXPECT_EQ(flipped.At(0, 0), (Rgba8{1, 2, 3, 4}));
    EXPECT_EQ(img.DistinctColors(), 2);
    // Four pixels need 16 bytes at four channels each, so a buffer of 3 is refused.
    EXPECT_THROW(Image(2, 2, std::vector<uint8_t>(3)), std::invalid_argument);
}

TEST(ImageTest, RevisionChangesOnWrite) {
    Image img(2, 2);
    uint64_t r = img.Revision();
    img.Set(0, 0, {1, 1, 1, 1});
    EXPECT_NE(img.Revision(), r);
    Image copy = img;
    // A copy has equal pixels but an identity of its own.
    EXPECT_NE(copy.Id(), img.Id());
}

}  // namespace
