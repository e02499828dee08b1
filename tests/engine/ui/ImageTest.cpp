/*
 * Checks that an image's fill amount stays between 0 and 1, and that images of several shapes and
 * a wrapped text can be drawn without a real target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/Canvas2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiRenderer.h"

TEST(ImageFill, FillAmountIsClampedToZeroOne) {
    struct Case {
        float in, out;
    };
    // Not-a-number must become 0. It fails every ordered comparison, so a plain clamp could let it
    // through.
    const Case cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {0.999f, 0.999f}, {1, 1}, {1.7f, 1},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 1}};
    engine::ui::Image image;
    for (const auto& c : cases) {
        image.SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(image.FillAmount(), c.out) << c.in;
    }
}

TEST(ImageFill, JustShortOfOneStaysShortOfOne) {
    engine::ui::Image image;
    image.SetFillAmount(0.9999f);
    // An almost full image must not be rounded up to full, so this compares exactly instead of
    // with a tolerance.
    EXPECT_NE(image.FillAmount(), 1.0f);
}

class UiRendererTest : public UiFixture {};

TEST_F(UiRendererTest, DrawingEveryKindHeadlessIsSafe) {
    using engine::ui::Image;
    for (auto shape : {Image::Shape::Rect, Image::Shape::RoundedRect, Image::Shape::Circle, Image::Shape::Ellipse,
                       Image::Shape::Ring, Image::Shape::Capsule}) {
        auto& r = Box("img", {}, {100, 80});
        auto* img = r.Object().GetComponent<Image>();
        img->shape = shape;
        img->type = Image::Type::Filled;
        img->SetFillAmount(0.4f);
        img->shadowColor = {0, 0, 0, 0.3f};
    }
    auto& label = Box("label", {}, {300, 80}, nullptr, false);
    auto& text = label.Object().AddComponent<engine::ui::Text>();
    text.text = "等级 1 Level";
    text.wrap = true;
    // A default-made canvas has nothing to draw on. No pixels are compared: the test passes if the
    // drawing call returns.
    engine::Canvas2D headless;
    engine::ui::UiRenderer::DrawCanvases(scene, headless);
    SUCCEED();
}
