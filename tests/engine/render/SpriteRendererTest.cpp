/*
 * Checks the size arithmetic of a sprite with no camera or renderer involved. Each test makes its
 * own scene and sprite, sets the draw mode and size fields, and reads the derived values straight
 * away, so these follow the fields without a tick.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// The returned sprite belongs to the given scene, which must outlive the reference.
SpriteRenderer& Make(Scene& scene) {
    SceneObject& o = scene.CreateObject("bar", nullptr, false);
    auto& s = o.AddComponent<SpriteRenderer>();
    o.SetActive(true);
    return s;
}

TEST(SpriteRendererTest, TiledWidthIsTheNumberOfTiles) {
    Scene scene;
    SpriteRenderer& bar = Make(scene);
    bar.drawMode = SpriteRenderer::DrawMode::Tiled;
    bar.shape = SpriteRenderer::Shape::RoundedRect;
    struct Case { float tiles; int whole; float partial; };
    // A width of 2.75 splits into 2 whole tiles and 0.75 of another. For -1 both counts stop at
    // zero, yet Width still returns -1.
    const Case cases[] = {{5, 5, 0}, {2.75f, 2, 0.75f}, {0.5f, 0, 0.5f}, {0, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        bar.size = {c.tiles, 0.4f};
        EXPECT_EQ(bar.WholeTiles(), c.whole) << c.tiles;
        EXPECT_NEAR(bar.PartialTile(), c.partial, 1e-4f) << c.tiles;
        EXPECT_NEAR(bar.Width(), c.tiles, 1e-4f) << c.tiles;
    }
}

TEST(SpriteRendererTest, TileSizeScalesTheWidth) {
    Scene scene;
    SpriteRenderer& bar = Make(scene);
    bar.drawMode = SpriteRenderer::DrawMode::Tiled;
    bar.tileSize = {0.5f, 1};
    bar.size = {6, 1};
    // Six tiles of 0.5 make 3 units; in Simple mode the tile size is ignored and the width is 6
    // again.
    EXPECT_FLOAT_EQ(bar.Width(), 3.0f);
    bar.drawMode = SpriteRenderer::DrawMode::Simple;
    EXPECT_FLOAT_EQ(bar.Width(), 6.0f);
}

TEST(SpriteRendererTest, LeftPivotBarStartsAtItsPosition) {
    Scene scene;
    SpriteRenderer& bar = Make(scene);
    bar.drawMode = SpriteRenderer::DrawMode::Tiled;
    bar.pivot = {0, 0.5f};
    bar.size = {4, 1};
    bar.Object().SetLocalPosition({-2, 3, 0});
    // With pivot x 0 the bar runs right from its position, from -2 to 2; with pivot y 0.5 it is
    // centred on 3, so its bottom is at 2.5.
    Rect r = bar.WorldBounds();
    EXPECT_NEAR(r.x, -2, 1e-4f);
    EXPECT_NEAR(r.w, 4, 1e-4f);
    EXPECT_NEAR(r.y, 2.5f, 1e-4f);
}

TEST(SpriteRendererTest, SizeAccessorsMatchTheField) {
    Scene scene;
    SpriteRenderer& s = Make(scene);
    s.SetSize({3, 2});
    EXPECT_EQ(s.size, (Vec2{3, 2}));
    EXPECT_EQ(s.Size(), (Vec2{3, 2}));
}

}  // namespace
