/*
 * Draws small scenes into offscreen targets and reads pixels back to check the renderer from end
 * to end. The fixture adds the renderer to the scene as a system, so a frame comes either from
 * scene.Tick or from the Draw helper, which calls the renderer directly. Tests set up sprites and
 * passes first, then draw, then compare pixels against the blue background. Most of the sampled
 * positions follow from the camera: ten world units fill the height of a frame with the design
 * shape.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        renderer = &scene.AddSystem<Renderer>(scene);
        SceneObject& o = scene.CreateObject("Main Camera", nullptr, false);
        o.SetTag("MainCamera");
        camera = &o.AddComponent<Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = {0, 0, 1, 1};
        o.SetActive(true);
    }
    // The window shape tests change Screen's static output size, so it is put back for whatever
    // runs next.
    void TearDown() override { Screen::Reset(); }
    SpriteRenderer& Sprite(Vec3 pos, Vec2 size, Color color, int order = 0) {
        SceneObject& o = scene.CreateObject("s", nullptr, false);
        o.SetLocalPosition(pos);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.size = size;
        s.color = color;
        s.sortingOrder = order;
        o.SetActive(true);
        return s;
    }
    // Gives the renderer a new target of this size, draws one frame without ticking the scene and
    // returns the pixels. At the default 108x192 a world unit is 192 / 10 = 19.2 pixels and the
    // origin lies at (54, 96), so a 2x2 sprite there spans about x 35 to 73 and y 77 to 115.
    Image Draw(int w = 108, int h = 192) {
        renderer->SetTarget(std::make_unique<OffscreenTarget>(w, h));
        renderer->DrawFrame();
        return renderer->ReadFrame();
    }
    Scene scene;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RendererTest, HeadlessDrawsNothingAndKeepsGoing) {
    Sprite({0, 0, 0}, {1, 1}, Color::Red());
    EXPECT_FALSE(renderer->HasTarget());
    // Ticking without a target has to get through the renderer's turn; the read afterwards gives
    // an empty image.
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(renderer->ReadFrame().Empty());
}

TEST_F(RendererTest, CapturedFrameShowsTheBackgroundAndTheSprite) {
    Sprite({0, 0, 0}, {2, 2}, Color::Red());
    Image frame = Draw();
    ASSERT_EQ(frame.Width(), 108);
    ASSERT_EQ(frame.Height(), 192);
    EXPECT_EQ(frame.At(54, 96), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(2, 2), (Rgba8{0, 0, 255, 255}));
    EXPECT_GE(frame.DistinctColors(), 3);  // edge pixels are blended
    EXPECT_EQ(renderer->LastDrawnCount(), 1);
}

TEST_F(RendererTest, HigherSortingOrderIsDrawnOnTop) {
    // The red sprite is created first but has the higher order, so drawing in creation order would
    // leave green on top.
    Sprite({0, 0, 0}, {2, 2}, Color::Red(), 5);
    Sprite({0, 0, 0}, {2, 2}, {0, 1, 0, 1}, 0);
    EXPECT_EQ(Draw().At(54, 96), (Rgba8{255, 0, 0, 255}));
}

TEST_F(RendererTest, HiddenAndOffscreenRenderersAreSkipped) {
    Sprite({0, 0, 0}, {2, 2}, Color::Red()).visible = false;
    // At x 50 the sprite is far beyond the view's right edge of 2.8125, so it must not add to the
    // drawn count either.
    Sprite({50, 0, 0}, {2, 2}, Color::Red());
    Image frame = Draw();
    EXPECT_EQ(frame.At(54, 96), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(renderer->LastDrawnCount(), 0);
}

TEST_F(RendererTest, PassesRunInOrderAroundTheWorld) {
    Sprite({0, 0, 0}, {2, 2}, Color::Red());
    std::vector<int> order;
    // The UI pass is added before the -10 pass but expected after it, which shows that the order
    // value decides and not the order of adding. Both lambdas write to locals by reference, which
    // works because Draw runs them before this scope ends.
    renderer->AddPass(Renderer::kUiOrder, [&](Canvas2D& c) {
        order.push_back(2);
        c.FillRect({0, 0, 100, 100}, {0, 1, 0, 1});  // design pixels: top-left corner
    });
    renderer->AddPass(-10, [&](Canvas2D&) { order.push_back(0); });
    Image frame = Draw();
    EXPECT_EQ(order, (std::vector<int>{0, 2}));
    EXPECT_EQ(frame.At(3, 3), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(frame.At(54, 96), (Rgba8{255, 0, 0, 255}));
}

TEST_F(RendererTest, LetterboxBarsAroundTheDesignArea) {
    renderer->letterboxColor = Color::Black();
    // At a height of 192 the design area is 108 wide and centred, covering x 96 to 204. Column 5
    // is therefore in the left bar and column 150 in the middle of the picture.
    Image frame = Draw(300, 192);  // wider than the design aspect
    EXPECT_EQ(frame.At(5, 96), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(frame.At(150, 96), (Rgba8{0, 0, 255, 255}));
}

// Windows of any shape show the whole portrait frame centred, with bars on both sides: neither the world
// nor the UI spills into them.
struct WindowShape {
    int width, height;
};

// Takes the scene, camera and Draw from RendererTest and adds the window size as the parameter.
class RendererWindowShapeTest : public RendererTest, public ::testing::WithParamInterface<WindowShape> {};

TEST_P(RendererWindowShapeTest, TheDesignFrameIsCentredAndNothingIsDrawnInTheBars) {
    const auto [w, h] = GetParam();
    renderer->letterboxColor = Color::Black();
    Sprite({0, 0, 0}, {500, 500}, Color::Red());  // a floor far larger than the view
    // The rectangle runs from y -5000 down to 300 and 5000 to either side of zero, so it
    // overshoots the frame at the left, right and top. What remains inside is a band along the top
    // edge.
    renderer->AddPass(Renderer::kUiOrder, [](Canvas2D& c) { c.FillRect({-5000, -5000, 1e4f, 300 + 5000}, Color{0, 1, 0, 1}); });
    Image frame = Draw(w, h);
    // Gives Screen the same output size, so that the expected viewport can be worked out here. For
    // 1000x800 it is 450x800 starting at x 275.
    Screen::SetOutput(w, h);
    Rect vp = Screen::Viewport();
    EXPECT_NEAR(vp.w / vp.h, Screen::DesignAspect(), 0.01f);
    EXPECT_NEAR(vp.x, w - (vp.x + vp.w), 0.5f);  // equal bars left and right
    EXPECT_NEAR(vp.y, h - (vp.y + vp.h), 0.5f);  // and top and bottom
    const Rgba8 bar{0, 0, 0, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255};
    int midY = int(vp.y + vp.h * 0.5f), midX = int(vp.x + vp.w * 0.5f);
    EXPECT_EQ(frame.At(midX, midY), red);
    EXPECT_EQ(frame.At(midX, int(vp.y) + 2), green);  // the UI's top band, inside the frame
    // A shape has bars at the sides, at top and bottom, or none, as with 108x192. The samples lie
    // within two pixels of the window's edge, so narrower bars are not checked.
    if (vp.x >= 2) {
        // The upper row would show the green UI band spilling over, the middle row the red floor.
        for (int y : {int(vp.y) + 2, midY}) {
            EXPECT_EQ(frame.At(1, y), bar) << "left bar at y " << y;
            EXPECT_EQ(frame.At(w - 2, y), bar) << "right bar at y " << y;
        }
    }
    if (vp.y >= 2) {
        EXPECT_EQ(frame.At(midX, 1), bar) << "top bar";
        EXPECT_EQ(frame.At(midX, h - 2), bar) << "bottom bar";
    }
}

// Three shapes are wider than the design, one is taller and one matches it exactly.
INSTANTIATE_TEST_SUITE_P(Shapes, RendererWindowShapeTest,
                         ::testing::Values(WindowShape{1000, 800}, WindowShape{400, 192}, WindowShape{108, 400},
                                           WindowShape{108, 192}, WindowShape{1920, 1080}),
                         [](const auto& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // hence the plain x, as in 1000x800.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(RendererTest, TextMeshDrawsPixels) {
    SceneObject& o = scene.CreateObject("label", nullptr, false);
    auto& t = o.AddComponent<TextMesh>();
    t.text = "等级 3";
    t.fontSize = 40;
    t.characterSize = 0.2f;
    t.color = Color::White();
    o.SetActive(true);
    // Without a font there are no glyphs to count, so the test is skipped instead of failing.
    if (!t.ResolvedFont()) GTEST_SKIP() << "no font";
    Image frame = Draw(540, 960);
    int white = 0;
    // The window is 340x200 pixels around the frame's centre at (270, 480). Blue background pixels
    // fail the red and green limits, so the count comes from the text, and a minimum count leaves
    // room for differences between fonts.
    for (int y = 380; y < 580; ++y)
        for (int x = 100; x < 440; ++x)
            if (frame.At(x, y).r > 200 && frame.At(x, y).b > 200 && frame.At(x, y).g > 200) ++white;
    EXPECT_GT(white, 100);
}

TEST_F(RendererTest, CaptureRequestDeliversTheFrame) {
    renderer->SetTarget(std::make_unique<OffscreenTarget>(54, 96));
    Sprite({0, 0, 0}, {2, 2}, Color::Red());
    Image got;
    // The callback is stored now and runs during the tick below, so the image it fills must still
    // be in scope then.
    renderer->RequestCapture([&](const Image& frame) { got = frame; });
    scene.Tick(1.0f / 60);
    ASSERT_EQ(got.Width(), 54);
    EXPECT_GT(got.DistinctColors(), 1);
}

}  // namespace

namespace {

TEST_F(RendererTest, ShapesCrossingTheFrameEdgeAreClipped) {
    // Circles half outside every edge of the frame, and one far outside.
    for (Vec3 p : {Vec3{-2.8f, 0, 0}, Vec3{2.8f, 0, 0}, Vec3{0, 5, 0}, Vec3{0, -5, 0}, Vec3{2.5f, 4.6f, 0}})
        Sprite(p, {2, 2}, Color::Red()).outlineWidth = 0.1f;
    Image frame = Draw();
    // The four edge samples fall close to the circle centres, well inside the 0.1 outline, so they
    // show the fill colour. The frame's centre is 1.8 units from the nearest circle and stays
    // blue.
    EXPECT_EQ(frame.At(0, 96), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(107, 96), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(54, 0), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(54, 191), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(54, 96), (Rgba8{0, 0, 255, 255}));
}

TEST_F(RendererTest, TranslucentShapesShowNoSeams) {
    // A half-transparent rounded rect: every covered interior pixel gets exactly one blend.
    SpriteRenderer& s = Sprite({0, 0, 0}, {4, 6}, {1, 1, 1, 0.5f});
    s.shape = SpriteRenderer::Shape::RoundedRect;
    s.cornerRadius = 1;
    Image frame = Draw();
    Rgba8 first = frame.At(54, 96);
    // Half-transparent white over blue gives red 0.5 * 255 = 127.5. A pixel blended twice, where
    // two pieces of the shape overlap, would come out near 191.
    EXPECT_NEAR(first.r, 128, 1);
    EXPECT_NEAR(first.b, 255, 1);
    // The shape covers about x 16 to 92 and y 38 to 154, so the grid stays off its blended edges
    // and inside the rounded corners.
    for (int y = 50; y < 140; y += 3)
        for (int x = 25; x < 80; x += 3) EXPECT_EQ(frame.At(x, y), first) << x << "," << y;
}

}  // namespace

namespace {

TEST_F(RendererTest, ImagesAreDrawnUprightAndTinted) {
    Image picture(2, 2);
    picture.Set(0, 0, {255, 0, 0, 255});  // top row red
    picture.Set(1, 0, {255, 0, 0, 255});
    picture.Set(0, 1, {0, 255, 0, 255});  // bottom row green
    picture.Set(1, 1, {0, 255, 0, 255});
    // In the world (y up) and in design pixels (y down) the first row ends up on top.
    SpriteRenderer& s = Sprite({0, 0, 0}, {4, 4}, Color::White());
    s.shape = SpriteRenderer::Shape::Image;
    // The sprite is handed the address of a local, so the picture has to outlive the drawing
    // below.
    s.image = &picture;
    renderer->AddPass(Renderer::kUiOrder, [&](Canvas2D& c) { c.DrawImage(picture, {0, 0, 200, 200}, {1, 1, 1, 0.5f}); });
    Image frame = Draw(108, 192);
    // The drawn image is about 77 pixels high, so 30 pixels either side of the centre is well
    // clear of the line where red meets green.
    Rgba8 top = frame.At(54, 96 - 30), bottom = frame.At(54, 96 + 30);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.g, 60);
    EXPECT_GT(bottom.g, 200);
    EXPECT_LT(bottom.r, 60);
    Rgba8 corner = frame.At(2, 2);  // half-transparent red over the blue background
    EXPECT_NEAR(corner.r, 128, 2);
    EXPECT_NEAR(corner.b, 127, 2);
}

}  // namespace
