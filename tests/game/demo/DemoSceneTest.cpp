/*
 * Builds the demo scene from a fixed random seed, runs it for 40 ticks of 1/60 s and draws it
 * offscreen, to check that the picture has content and that equal seeds give equal pixels. The
 * fixture builds and ticks the scene; Frame only draws it at the requested size.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "game/demo/DemoScene.h"

namespace {

using namespace engine;

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        // Seeded ahead of Build, so that random choices made while building and ticking start from
        // a known state.
        Random::Seed(3);
        renderer = &scene.AddSystem<Renderer>(scene);
        game::DemoScene::Build(scene);
        for (int i = 0; i < 40; ++i) scene.Tick(1.0f / 60);
    }
    Image Frame(int w, int h) {
        renderer->SetTarget(std::make_unique<OffscreenTarget>(w, h));
        renderer->DrawFrame();
        return renderer->ReadFrame();
    }
    Scene scene;
    Renderer* renderer = nullptr;
};

TEST_F(DemoSceneTest, RendersAColourfulFrameOffscreen) {
    Image frame = Frame(270, 480);
    ASSERT_EQ(frame.Width(), 270);
    ASSERT_EQ(frame.Height(), 480);
    EXPECT_GT(frame.DistinctColors(200), 100);  // neither empty nor one flat colour
    EXPECT_GT(renderer->LastDrawnCount(), 20);
}

TEST_F(DemoSceneTest, SameSeedSameFrame) {
    Image a = Frame(135, 240);
    Scene other;
    // Both scenes use the same generator, so it is seeded again before the second one repeats the
    // fixture's steps.
    Random::Seed(3);
    Renderer& r = other.AddSystem<Renderer>(other);
    game::DemoScene::Build(other);
    for (int i = 0; i < 40; ++i) other.Tick(1.0f / 60);
    r.SetTarget(std::make_unique<OffscreenTarget>(135, 240));
    r.DrawFrame();
    EXPECT_EQ(r.ReadFrame().Pixels(), a.Pixels());
}

}  // namespace
