/*
 * Draws the cat skeleton into an offscreen target and checks the colour of single pixels. The
 * fixture builds the scene, renderer, tagged camera and cat. A test changes slots, colours or
 * bindings first and then calls PixelAt, whose tick brings the change into the frame it reads
 * back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

// Draws the cat into a small offscreen frame, one world unit across 100 pixels.
class SkeletonDrawTest : public ::testing::Test {
protected:
    SkeletonDrawTest() {
        renderer = &scene.AddSystem<Renderer>(scene);
        renderer->SetTarget(std::make_unique<OffscreenTarget>(270, 480));
        SceneObject& camera = scene.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        auto& cam = camera.AddComponent<Camera>();
        cam.orthographicSize = 1.2f;
        cam.backgroundColor = Color::Black();
        SceneObject& o = scene.CreateObject("cat", nullptr, false);
        cat = &o.AddComponent<SkeletonAnimation>("cat");
        o.SetActive(true);
    }
    // Maps the world point to design coordinates (1080 by 1920), then to frame pixels. At 270 by
    // 480 both factors are 0.25, so design (540, 960) reads pixel (135, 240). Each call advances
    // the scene by one frame.
    Rgba8 PixelAt(Vec2 world) {
        scene.Tick(1.0f / 60);
        Image frame = renderer->ReadFrame();
        Camera* cam = Camera::Main();
        Vec2 design = cam->WorldToScreen(world);
        float sx = float(frame.Width()) / 1080.0f, sy = float(frame.Height()) / 1920.0f;
        return frame.At(int(design.x * sx), int(design.y * sy));
    }
    Scene scene;
    Renderer* renderer = nullptr;
    SkeletonAnimation* cat = nullptr;
};

}  // namespace

TEST_F(SkeletonDrawTest, TheTintedBandanaTakesThePaletteColour) {
    ASSERT_TRUE(cat->HasSkeleton());
    for (const char* slot : {"default_bandana_side", "default_bandana_top"}) cat->FindSlot(slot)->color = {0, 0, 1, 1};
    Rgba8 back = PixelAt({0.05f, -0.3f});  // the kerchief over the back of the head
    EXPECT_LT(back.r, 40);
    EXPECT_LT(back.g, 40);
    EXPECT_GT(back.b, 150);
}

TEST_F(SkeletonDrawTest, AHiddenSkeletonColourDrawsNothing) {
    cat->Skeleton().SetColor({1, 1, 1, 0});
    Rgba8 centre = PixelAt({0, 0});
    // Exact zeros are possible because the camera clears to black and nothing is drawn over it.
    EXPECT_EQ(centre.r, 0);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 0);
}

TEST_F(SkeletonDrawTest, ABoundFistIsDrawnAtItsObject) {
    SceneObject& fist = scene.CreateObject("fist", &cat->Object());
    // The cat is never moved, so this local position is also the world point sampled below.
    fist.SetLocalPosition({0.6f, -0.8f, 0});
    cat->BindBone("hand_right", fist);
    cat->FindSlot("hand")->color = {1, 0, 0, 1};
    cat->FindSlot("hand_top")->color = {1, 0, 0, 1};
    Rgba8 p = PixelAt({0.6f, -0.8f});
    EXPECT_GT(p.r, 150);
    EXPECT_LT(p.g, 90);
    EXPECT_LT(p.b, 90);
}
