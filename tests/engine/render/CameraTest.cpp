/*
 * Checks how a camera maps world space to the design area, which rectangle it sees, which camera
 * counts as the main one, and how the screen fits the design area into a window. The fixture owns
 * a scene and makes cameras in it, while the screen settings are shared by all tests. Expected
 * values follow from the 1080 x 1920 design size that a screen reset restores, with the camera's
 * size being half the view's height.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // Screen settings are static and outlive a test, so they are reset on both sides. The test
    // that goes through changes of the view rectangle, for one, ends with a 1920 x 1080 design
    // size still set.
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
    // Tag and size are set while the object is inactive, so the camera first becomes active fully
    // set up. A null tag leaves the object's default tag alone.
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
    // Each pair is checked in both directions, so the two conversions must be inverses. In the
    // last case one unit right and one down gives +192 on both axes, because screen y grows
    // downwards.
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
    // A size of 8 gives a height of 16, and 16 x 1080 / 1920 makes the width 9.
    EXPECT_NEAR(r.w, 16.0f * 1080 / 1920, 1e-4f);
    ExpectNear(r.Center(), {0, 0});
}

// The view rectangle is kept between changes: after each change it must be the one worked out afresh.
TEST_F(CameraTest, ViewRectFollowsEveryChangeOfWhatItDependsOn) {
    SceneObject& rig = scene.CreateObject("rig");
    Camera& cam = MakeCamera("cam", {3, 4, 0}, 6);
    cam.Object().SetParent(&rig, false);
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"the camera moves", [&] { cam.Object().SetLocalPosition({-2, 7, 0}); }},
        {"its parent moves", [&] { rig.SetLocalPosition({10, -1, 0}); }},
        {"its parent turns and grows", [&] {
             rig.SetLocalRotation(30);
             rig.SetLocalScale(2);
         }},
        {"a shake", [&] { cam.shakeOffset = {0.25f, -0.5f}; }},
        {"a zoom", [&] { cam.orthographicSize = 9; }},
        {"another design size", [] { Screen::SetDesignSize(1920, 1080); }},
        {"the shake ends", [&] { cam.shakeOffset = {}; }},
    };
    // The changes pile up: the zoom to 9, for instance, is still in force when the design size
    // changes. The order of the cases is therefore part of the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the camera keep a rectangle from before the change. Without this call there might
        // be nothing outdated to return, and a missed change would go unnoticed.
        cam.ViewRect();
        c.change();
        Rect fresh = Rect::FromCenter(cam.ViewCenter(), cam.HalfExtents() * 2.0f);
        Rect kept = cam.ViewRect();
        EXPECT_EQ(kept.x, fresh.x);
        EXPECT_EQ(kept.y, fresh.y);
        EXPECT_EQ(kept.w, fresh.w);
        EXPECT_EQ(kept.h, fresh.h);
    }
}

TEST_F(CameraTest, TheOnlyCameraIsMainWhileActiveWhateverItsTag) {
    Camera& cam = MakeCamera("cam", {}, 5, "Untagged");
    EXPECT_EQ(Camera::Main(), &cam);
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    cam.SetEnabled(true);
    cam.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    cam.Object().SetActive(true);
    EXPECT_EQ(Camera::Main(), &cam);
    {
        Scene other;  // now the current scene: the camera belongs to another
        EXPECT_EQ(Camera::Main(), nullptr);
    }
}

TEST_F(CameraTest, MainPrefersTheMainCameraTag) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera("first", {}, 5);
    EXPECT_EQ(Camera::Main(), &first);
    Camera& tagged = MakeCamera("tagged", {}, 5, "MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    // The tag gives preference only among active cameras, so the untagged one takes over again.
    tagged.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);
}

TEST_F(CameraTest, LetterboxKeepsTheDesignAspect) {
    // The height fills the window and the width becomes 1000 x 1080 / 1920 = 562.5, which leaves
    // (1000 - 562.5) / 2 = 218.75 on each side. Pixel x = 500 then maps to (500 - 218.75) x 1.92 =
    // 540.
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
