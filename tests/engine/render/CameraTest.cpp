#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(); }
    Camera& MakeCamera(const char* name, Vec3 position, float size, const char* tag = nullptr) {
        SceneObject& o = scene.CreateObject(name, nullptr, false);
        if (tag) o.SetTag(tag);
        o.SetLocalPosition(position);
        auto& cam = o.AddComponent<Camera>();
        cam.orthographicSize = size;
        o.SetActive(true);
        return cam;
    }
    Scene scene;
};

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(CameraTest, WorldToScreenMapsTheViewOntoTheDesignArea) {
    Camera& cam = MakeCamera("cam", {10, 20, 0}, 5);
    // 5 units up and down: 1920 px / 10 units = 192 px per unit; width 1080 px = 5.625 units.
    EXPECT_FLOAT_EQ(cam.PixelsPerUnit(), 192.0f);
    struct Case { Vec2 world, screen; };
    const Case cases[] = {
        {{10, 20}, {540, 960}},          // centre
        {{10, 25}, {540, 0}},            // top edge (y goes down on screen)
        {{10, 15}, {540, 1920}},         // bottom edge
        {{10 - 2.8125f, 20}, {0, 960}},  // left edge
        {{11, 19}, {540 + 192, 960 + 192}},
    };
    for (const Case& c : cases) {
        ExpectNear(cam.WorldToScreen(c.world), c.screen);
        ExpectNear(cam.ScreenToWorld(c.screen), c.world);
    }
}

TEST_F(CameraTest, ShakeOffsetMovesTheView) {
    Camera& cam = MakeCamera("cam", {0, 0, 0}, 10);
    cam.shakeOffset = {1, -2};
    ExpectNear(cam.ViewCenter(), {1, -2});
    ExpectNear(cam.WorldToScreen({1, -2}), {540, 960});
}

TEST_F(CameraTest, ViewRectFollowsTheDesignAspect) {
    Camera& cam = MakeCamera("cam", {0, 0, 0}, 8);
    Rect r = cam.ViewRect();
    EXPECT_NEAR(r.h, 16.0f, 1e-4f);
    EXPECT_NEAR(r.w, 16.0f * 1080 / 1920, 1e-4f);
    ExpectNear(r.Center(), {0, 0});
}

TEST_F(CameraTest, MainPrefersTheMainCameraTag) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera("first", {}, 5);
    EXPECT_EQ(Camera::Main(), &first);
    Camera& tagged = MakeCamera("tagged", {}, 5, "MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);
}

TEST_F(CameraTest, LetterboxKeepsTheDesignAspect) {
    Screen::SetOutput(1000, 1000);  // a square window: bars left and right
    Rect vp = Screen::Viewport();
    EXPECT_NEAR(vp.h, 1000, 1e-3f);
    EXPECT_NEAR(vp.w, 562.5f, 1e-3f);
    EXPECT_NEAR(vp.x, 218.75f, 1e-3f);
    ExpectNear(Screen::PixelsToDesign({500, 500}), {540, 960});
    ExpectNear(Screen::PixelsToDesign({vp.x, 0}), {0, 0});
    Screen::Reset();
}

}  // namespace
