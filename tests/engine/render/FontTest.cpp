/*
 * Checks font loading, with its fallback, and text measuring against whichever font the machine
 * has, then the UTF-8 helpers on their own. Since that font is unknown, the tests compare sizes
 * with each other or allow a tolerance instead of expecting exact widths. The fixture skips its
 * tests when no font is found, while the UTF-8 test runs regardless.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

using namespace engine;

namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        if (!font) GTEST_SKIP() << "no system font installed";
    }
    std::shared_ptr<Font> font;
};

TEST_F(FontTest, AChosenFontThatCannotBeUsedFallsBackToAnInstalledOneWithAWarning) {
    const auto installed = Font::FindDefaultPath();
    const auto folder = std::filesystem::temp_directory_path();
    const auto notAFont = folder / "font-test-not-a-font.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // font loader opens the file.
    std::ofstream(notAFont) << "this is not a font";
    for (const auto& chosen : {folder / "no-such-font.ttf", folder, notAFont}) {
        // A new capture for each path, so a warning about an earlier choice can't satisfy the
        // check.
        LogCapture capture;
        Font::SetDefaultPath(chosen);
        auto fallback = Font::Default();
        ASSERT_NE(fallback, nullptr) << chosen;
        EXPECT_TRUE(fallback->Advance(U'W', 20).has_value());
        EXPECT_TRUE(capture.Contains("Font " + chosen.string() + " cannot be used")) << chosen;
    }
    std::filesystem::remove(notAFont);
    // The chosen path is shared by the whole process. Clearing it lets later tests use the
    // installed font again.
    Font::SetDefaultPath({});
    EXPECT_EQ(Font::FindDefaultPath(), installed);
}

TEST_F(FontTest, AsciiAdvanceGrowsWithSize) {
    auto small = font->Advance(U'W', 20);
    auto big = font->Advance(U'W', 40);
    ASSERT_TRUE(small && big);
    EXPECT_GT(*small, 0);
    EXPECT_NEAR(*big, *small * 2, 2);
    auto narrow = font->Advance(U'i', 40);
    ASSERT_TRUE(narrow);
    EXPECT_LT(*narrow, *big);
}

TEST_F(FontTest, CjkAdvanceIsAboutOneEm) {
    if (!font->HasGlyph(U'等')) GTEST_SKIP() << "default font has no CJK glyphs: " << font->Path();
    for (char32_t ch : std::u32string(U"等级剩余时间击败了你")) {
        auto adv = font->Advance(ch, 32);
        ASSERT_TRUE(adv.has_value());
        EXPECT_GE(*adv, 28);
        EXPECT_LE(*adv, 36);
    }
}

TEST_F(FontTest, MissingGlyphHasNoAdvance) {
    EXPECT_FALSE(font->Advance(char32_t(0x10FFFD), 32).has_value());  // private-use plane
}

TEST_F(FontTest, BoldIsNotNarrower) {
    auto normal = font->Advance(U'm', 32, FontStyle::Normal);
    auto bold = font->Advance(U'm', 32, FontStyle::Bold);
    ASSERT_TRUE(normal && bold);
    EXPECT_GE(*bold, *normal);
}

TEST_F(FontTest, MeasureCountsLinesAndWidestLine) {
    Vec2 one = font->Measure("ab", 30);
    Vec2 two = font->Measure("ab\nabcd", 30);
    EXPECT_GT(two.x, one.x);
    EXPECT_NEAR(two.y, one.y * 2, 1.0f);
    EXPECT_EQ(font->Measure("", 30).x, 0);
}

TEST_F(FontTest, SumOfAdvancesMatchesLineWidthForPlainText) {
    int sum = 0;
    // A character without a glyph adds 0 to the sum, and the tolerance of 3 leaves room for small
    // differences between a whole line and its single advances.
    for (char32_t ch : Utf8::Decode("Hello")) sum += font->Advance(ch, 32).value_or(0);
    EXPECT_NEAR(font->LineWidth("Hello", 32), sum, 3);
}

TEST(Utf8Test, DecodesAndReplacesBadBytes) {
    EXPECT_EQ(Utf8::Decode("a等"), std::u32string(U"a等"));
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xff escape.
    EXPECT_EQ(Utf8::Decode("\xff" "b"), std::u32string(U"\uFFFDb"));
    // These are the first two of the three bytes of 等, and each one becomes its own replacement
    // character.
    EXPECT_EQ(Utf8::Decode("\xe7\xad"), std::u32string(U"\uFFFD\uFFFD"));  // cut short
    // Counts characters, not bytes: four Chinese characters, a space and "180s" make 9.
    EXPECT_EQ(Utf8::Length("剩余时间 180s"), 9u);
    EXPECT_EQ(Utf8::Encode(U"等级 3"), "等级 3");
}

}  // namespace
