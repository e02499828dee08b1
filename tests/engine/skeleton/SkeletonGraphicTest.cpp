/*
 * Checks a skeleton shown as a UI element: its fit into a RectTransform, its slot colours in the
 * rendered frame and its clock while game time stands still. The fixture sets up the renderer, UI
 * renderer and canvas before the graphic, whose object is activated only once its rectangle has a
 * size.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;

namespace {

class SkeletonGraphicTest : public ::testing::Test {
protected:
    SkeletonGraphicTest() {
        renderer = &scene.AddSystem<Renderer>(scene);
        renderer->SetTarget(std::make_unique<OffscreenTarget>(270, 480));
        ui::UiRenderer::Install(scene);
        ui::Canvas& canvas = ui::Canvas::Create(scene);
        SceneObject& o = scene.CreateObject("play", &canvas.Object(), false);
        rect = &o.AddComponent<ui::RectTransform>();
        rect->SetSizeDelta({600, 260});
        graphic = &o.AddComponent<SkeletonGraphic>("play_button");
        o.SetActive(true);
    }
    Scene scene;
    Renderer* renderer = nullptr;
    ui::RectTransform* rect = nullptr;
    SkeletonGraphic* graphic = nullptr;
};

}  // namespace

TEST_F(SkeletonGraphicTest, TheSkeletonIsFittedIntoItsRectangle) {
    ASSERT_TRUE(graphic->HasSkeleton());
    Rect bounds = graphic->Skeleton().Bounds();
    Affine2 toLocal = graphic->SkeletonToLocal();
    Rect local = rect->LocalRect();
    // Two opposite corners are enough as long as the mapping does not rotate; half a unit of slack
    // absorbs rounding.
    for (Vec2 corner : {bounds.Min(), bounds.Max()}) {
        Vec2 p = toLocal.Apply(corner);
        EXPECT_GE(p.x, local.x - 0.5f);
        EXPECT_LE(p.x, local.x + local.w + 0.5f);
        EXPECT_GE(p.y, local.y - 0.5f);
        EXPECT_LE(p.y, local.y + local.h + 0.5f);
    }
    // It fills the rectangle along one axis at least.
    Vec2 size = toLocal.ApplyVector(bounds.Size());
    // A uniform scale may fill just one axis: bounds of 300 by 100 would grow by 2 to 600 by 200,
    // filling the width but not the height of 260.
    EXPECT_TRUE(std::fabs(size.x - local.w) < 1 || std::fabs(size.y - local.h) < 1);
}

TEST_F(SkeletonGraphicTest, RecolouredSlotsShowInTheUiPass) {
    graphic->FindSlot("play_button_top")->color = {0, 1, 0, 1};
    scene.Tick(1.0f / 60);
    Image frame = renderer->ReadFrame();
    Rgba8 centre = frame.At(frame.Width() / 2 - 20, frame.Height() / 2 - 10);  // beside the play icon
    EXPECT_LT(centre.r, 60);
    EXPECT_GT(centre.g, 180);
    EXPECT_LT(centre.b, 60);
}

TEST_F(SkeletonGraphicTest, UnscaledTimeAnimatesWhileTheGameIsPaused) {
    graphic->unscaledTime = true;
    TrackEntry* entry = graphic->SetAnimation(0, "animation", false);
    ASSERT_NE(entry, nullptr);
    bool done = false;
    entry->Complete = [&](TrackEntry&) { done = true; };
    Time::SetScale(0);
    // 30 ticks of 1/60 make half a second, which must be enough for the clip to finish.
    for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60);
    // The scale is static state, so it is put back before the check and does not pause later
    // tests.
    Time::SetScale(1);
    EXPECT_TRUE(done);
}
