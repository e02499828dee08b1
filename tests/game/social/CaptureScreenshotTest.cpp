/*
 * Tests how a screenshot is taken, stamped with the logo and handed to the desktop share sheet.
 * PrepareLogo() scales the icon into iconPixels, a grid indexed [x][y] with y counted from the
 * bottom, while Image counts rows from the top; StampLogo() has to bridge the two.
 * TakeScreenshot() finishes on a later frame and signals this through isDone, after which
 * CreateScreenshotwithLogo() may run. Several tests fill the logo fields by hand to check one step
 * alone.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/image/Png.h"
#include "engine/render/Renderer.h"
#include "game/match/MatchFixture.h"
#include "game/social/CaptureScreenshot.h"
#include "game/social/GameLogo.h"
#include "platform/desktop/DesktopShareSheet.h"

using engine::Color;
using engine::Image;
using engine::Rgba8;
using game::CaptureScreenshot;

class CaptureScreenshotTest : public MatchFixture {
protected:
    // The object stays inactive until the logo is in place, because activation starts a delayed
    // preparation that reads it.
    CaptureScreenshot& AddCapture(Image logo) {
        engine::SceneObject& object = Scene().CreateObject("CaptureScreenshot", nullptr, false);
        auto& capture = object.AddComponent<CaptureScreenshot>();
        capture.iconTexture = std::move(logo);
        object.SetActive(true);
        return capture;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Scene().Tick(1.0f / 60);
    }
};

TEST_F(CaptureScreenshotTest, OnAScreenTwiceTheDesignWidthTheLogoAndItsPaddingsAreDoubled) {
    CaptureScreenshot& capture = AddCapture(Image(10, 6, Rgba8{255, 0, 0, 255}));
    // 2160 is twice the design width of 1080, so a 10 x 6 logo becomes 20 columns of 12 pixels,
    // and the paddings reach 60, twice their size at the design width.
    capture.PrepareLogo(2160);
    EXPECT_TRUE(capture.isDone);
    EXPECT_EQ(capture.iconPaddingX, 60);
    EXPECT_EQ(capture.iconPaddingY, 60);
    ASSERT_EQ(capture.iconPixels.size(), 20u);
    ASSERT_EQ(capture.iconPixels[0].size(), 12u);
    // The middle of the scaled logo, away from the edges, where resampling could mix in other
    // values.
    EXPECT_NEAR(capture.iconPixels[10][6].r, 1.0f, 0.01f);
    EXPECT_NEAR(capture.iconPixels[10][6].a, 1.0f, 0.01f);
}

TEST_F(CaptureScreenshotTest, TheLogoGridCountsRowsFromTheBottom) {
    Image logo(1, 2);
    logo.Set(0, 0, Rgba8{255, 255, 255, 255});  // the top row
    logo.Set(0, 1, Rgba8{0, 0, 0, 255});
    CaptureScreenshot& capture = AddCapture(logo);
    // At the design width the scale is 1, so the two rows stay separate: the white top row lands
    // at y = 1 and the black one at y = 0.
    capture.PrepareLogo(1080);
    ASSERT_EQ(capture.iconPixels[0].size(), 2u);
    EXPECT_NEAR(capture.iconPixels[0][1].r, 1.0f, 0.05f);
    EXPECT_NEAR(capture.iconPixels[0][0].r, 0.0f, 0.05f);
}

TEST_F(CaptureScreenshotTest, StampingBlendsTowardsTheLogoByItsAlpha) {
    CaptureScreenshot& capture = AddCapture({});
    struct Case {
        float alpha;
        uint8_t expected;
    };
    // The blend is shot * (1 - alpha) + logo * alpha. With grey 200 and a black logo, alpha 0.5
    // gives 200 * 0.5 + 0 = 100.
    for (Case c : {Case{0, 200}, Case{1, 0}, Case{0.5f, 100}}) {
        SCOPED_TRACE(c.alpha);
        capture.iconPaddingX = 1;
        capture.iconPaddingY = 2;
        capture.iconPixels = {{Color{0, 0, 0, c.alpha}}};
        Image shot(4, 4, Rgba8{200, 200, 200, 255});
        capture.StampLogo(shot);
        // Padding 2 from the bottom of a picture 4 high is row 4 - 1 - 2 = 1 from the top.
        const Rgba8 stamped = shot.At(1, 4 - 1 - 2);  // from the lower-left corner
        EXPECT_NEAR(stamped.r, c.expected, 1);
        EXPECT_EQ(stamped.a, 255);
        EXPECT_EQ(shot.At(0, 0), (Rgba8{200, 200, 200, 255}));
    }
    // A 2 x 2 logo at padding 3 would cover x and y from 3 to 4, but a picture 4 wide ends at 3.
    // One logo pixel remains, in the upper right corner, so just two colours are left.
    capture.iconPaddingX = 3;
    capture.iconPaddingY = 3;
    capture.iconPixels = {{Color{0, 0, 0, 1}, Color{0, 0, 0, 1}}, {Color{0, 0, 0, 1}, Color{0, 0, 0, 1}}};
    Image shot(4, 4, Rgba8{200, 200, 200, 255});
    capture.StampLogo(shot);  // the parts outside the picture are left out
    EXPECT_EQ(shot.At(3, 0), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(shot.DistinctColors(), 2);
}

TEST_F(CaptureScreenshotTest, ACaptureKeepsOneRawPictureUntilTheStampedCopyReplacesIt) {
    Scene().AddSystem<engine::Renderer>(Scene());
    CaptureScreenshot& capture = AddCapture(game::GameLogo::Draw(64));
    // Eight frames at 60 per second are about 0.13 s, enough to pass the 0.1 s delay.
    Tick(8);  // the logo preparation after 0.1 s
    ASSERT_TRUE(capture.isDone);
    EXPECT_EQ(capture.iconPixels.size(), 64u);

    capture.TakeScreenshot();
    EXPECT_FALSE(capture.isDone);
    // A second request while the first is pending must do no harm: one frame later the capture is
    // complete.
    capture.TakeScreenshot();
    Tick();
    ASSERT_TRUE(capture.isDone);
    ASSERT_NE(capture.ScreenshotTexture(), nullptr);
    EXPECT_EQ(capture.ScreenshotTexture()->Width(), 1080);
    EXPECT_EQ(capture.ScreenshotTexture()->At(5, 5).a, 255);

    // The raw picture is released once the stamped copy exists, so two full-size pictures are not
    // kept.
    capture.CreateScreenshotwithLogo();
    EXPECT_EQ(capture.ScreenshotTexture(), nullptr);
    ASSERT_NE(capture.ScreenshotWithLogoTexture(), nullptr);
    const Image& stamped = *capture.ScreenshotWithLogoTexture();
    // The centre of the 64-pixel logo lies 32 pixels in from both paddings; y is turned from
    // bottom-up to top-down.
    const Rgba8 logoCentre = stamped.At(capture.iconPaddingX + 32, stamped.Height() - 1 - capture.iconPaddingY - 32);
    EXPECT_GT(logoCentre.r, 200);  // the badge's light face

    capture.ClearScreenshots();
    EXPECT_EQ(capture.ScreenshotTexture(), nullptr);
    EXPECT_EQ(capture.ScreenshotWithLogoTexture(), nullptr);
}

TEST_F(CaptureScreenshotTest, ASharedPictureIsSavedInThePicturesFolderUnderANewName) {
    const auto pictures = dir_ / "Pictures";
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    platform::DesktopShareSheet share;
    Image picture(8, 8, Rgba8{10, 20, 30, 255});
    auto first = share.Share(platform::ShareSheet::Target::Facebook, "come and play", &picture);
    auto second = share.Share(platform::ShareSheet::Target::System, "again", &picture);
    // Cleared before the ASSERT, which would leave the function on failure and let the variable
    // leak into later tests of this process.
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->parent_path(), pictures);
    EXPECT_EQ(engine::Png::Load(*first).At(3, 3), (Rgba8{10, 20, 30, 255}));
    // Without a picture there is nothing to save, so the result holds no path.
    EXPECT_FALSE(share.Share(platform::ShareSheet::Target::Twitter, "text only", nullptr));

    setenv("XDG_PICTURES_DIR", "relative/dir", 1);
    EXPECT_NE(platform::DesktopShareSheet::PicturesFolder(), std::filesystem::path("relative/dir"));
    unsetenv("XDG_PICTURES_DIR");
}
