/*
 * Checks which sprites count as in view and in what order they are drawn, without rendering a
 * pixel. The fixture builds a scene with one tagged orthographic camera, and each test places
 * sprites in it and then asks them about visibility or bounds. The answers depend on the camera as
 * well as on the sprite, so moving or deactivating the camera changes them with the sprite
 * untouched. The last test compares two bounds queries with each other instead of with fixed
 * numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

class VisibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen is static state shared between tests, and the view width noted below depends on
        // its shape, so it is reset first.
        Screen::Reset();
        SceneObject& o = scene.CreateObject("Main Camera", nullptr, false);
        o.SetTag("MainCamera");
        camera = &o.AddComponent<Camera>();
        camera->orthographicSize = 5;  // view: x in [-2.8125, 2.8125], y in [-5, 5]
        o.SetActive(true);
    }
    // The object is created inactive and switched on after the component has its size, so it
    // becomes active fully set up. The scene owns the result; the reference is good while the
    // object lives.
    SpriteRenderer& MakeSprite(Vec3 position, Vec2 size = {1, 1}) {
        SceneObject& o = scene.CreateObject("sprite", nullptr, false);
        o.SetLocalPosition(position);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.size = size;
        o.SetActive(true);
        return s;
    }
    Scene scene;
    Camera* camera = nullptr;
};

TEST_F(VisibilityTest, BoundsAgainstTheView) {
    struct Case { Vec3 position; bool visible; };
    // Unit sprites reach 0.5 from their centre: at y 5.4 the bottom edge is 4.9, inside the limit
    // of 5, while at y -5.6 the top edge is -5.1, outside.
    const Case cases[] = {
        {{0, 0, 0}, true},
        {{3.2f, 0, 0}, true},    // half a unit wide: its left edge 2.7 is inside
        {{3.4f, 0, 0}, false},
        {{0, 5.4f, 0}, true},
        {{0, -5.6f, 0}, false},
        {{-40, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeSprite(c.position).IsVisible(), c.visible) << c.position.x << "," << c.position.y;
}

TEST_F(VisibilityTest, FollowsTheCameraAndScale) {
    SpriteRenderer& s = MakeSprite({10, 0, 0});
    EXPECT_FALSE(s.IsVisible());
    // The view now spans x 6.1875 to 11.8125, which takes in the sprite's 9.5 to 10.5.
    camera->Object().SetLocalPosition({9, 0, 0});
    EXPECT_TRUE(s.IsVisible());
    camera->Object().SetLocalPosition({0, 0, 0});
    s.Object().SetLocalScale(16.0f);  // 16 units wide now reaches x = 2
    EXPECT_TRUE(s.IsVisible());
}

TEST_F(VisibilityTest, HiddenOrInactiveIsNotVisible) {
    SpriteRenderer& s = MakeSprite({0, 0, 0});
    s.visible = false;
    EXPECT_FALSE(s.IsVisible());
    s.visible = true;
    s.SetEnabled(false);
    EXPECT_FALSE(s.IsVisible());
    s.SetEnabled(true);
    s.Object().SetActive(false);
    EXPECT_FALSE(s.IsVisible());
}

TEST_F(VisibilityTest, NoCameraMeansNotVisible) {
    SpriteRenderer& s = MakeSprite({0, 0, 0});
    camera->Object().SetActive(false);
    EXPECT_FALSE(s.IsVisible());
}

TEST_F(VisibilityTest, DrawListSortsByOrderThenCreation) {
    SpriteRenderer& a = MakeSprite({});
    SpriteRenderer& b = MakeSprite({});
    SpriteRenderer& c = MakeSprite({});
    a.sortingOrder = 10;
    c.sortingOrder = -1;
    // The expected order is the reverse of creation, so a list in plain creation order fails here.
    auto list = Renderer2D::DrawList(scene);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], &c);
    EXPECT_EQ(list[1], &b);
    EXPECT_EQ(list[2], &a);
}

}  // namespace

// The overlap test rules far areas out by a square around the origin; near ones get the exact answer.
TEST_F(VisibilityTest, BoundsOverlapAnswersAsTheWorldBoundsDo) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.SetLocalPosition({40, -12, 0});
    parent.SetLocalRotation(33);
    parent.SetLocalScale({2.5f, -0.7f, 1});
    SpriteRenderer& s = MakeSprite({1.5f, 0.25f, 0}, {1.2f, 0.4f});
    s.Object().SetParent(&parent, false);
    s.Object().SetLocalRotation(-71);
    s.pivot = {0.1f, 0.9f};
    // Rotation, a mirrored scale and an off-centre pivot are all in play, so the bounds serve as
    // the reference rather than hand-computed numbers.
    const Rect b = s.WorldBounds();
    const float e = 1e-3f;
    const Rect areas[] = {
        b,
        {b.x + b.w * 0.5f, b.y + b.h * 0.5f, 0, 0},
        {b.x - 1, b.y, 1, 1},           // touching the left edge
        {b.x - 1 - e, b.y, 1, 1},       // just off it
        {b.x + b.w, b.y + b.h, 2, 2},   // touching the top right corner
        {b.x + b.w + e, b.y + b.h, 2, 2},
        {b.x, b.y - 0.5f - e, b.w, 0.5f},
        {b.x - 30, b.y - 30, 5, 5},     // far away
        {b.x - 30, b.y - 30, 60, 60},   // all around
    };
    // Whether touching counts as overlap is left to Rect::Overlaps; the two answers just have to
    // agree.
    for (const Rect& a : areas) EXPECT_EQ(s.BoundsOverlap(a), b.Overlaps(a)) << a.x << "," << a.y << " " << a.w << "x" << a.h;
}
