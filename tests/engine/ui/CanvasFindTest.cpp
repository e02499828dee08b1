// Finding a canvas by its object's name through the canvas list, not the scene tree.
#include <gtest/gtest.h>

#include "engine/ui/UiFixture.h"

using engine::ui::Canvas;

TEST_F(UiFixture, ACanvasIsFoundByNameShownOrHiddenAndNotOnceDestroyedOrInAnotherScene) {
    Canvas& ads = Canvas::Create(scene, "AdLayer", 900);
    EXPECT_EQ(Canvas::Find(scene, "AdLayer"), &ads);
    EXPECT_EQ(Canvas::Find(scene, "Canvas"), canvas);
    EXPECT_EQ(Canvas::Find(scene, "Ad"), nullptr);
    ads.Object().SetActive(false);
    EXPECT_EQ(Canvas::Find(scene, "AdLayer"), &ads);
    {
        engine::Scene other;
        Canvas::Create(other, "Elsewhere");
        EXPECT_EQ(Canvas::Find(scene, "Elsewhere"), nullptr);
        EXPECT_EQ(Canvas::Find(other, "AdLayer"), nullptr);
    }
    scene.Destroy(ads.Object());
    scene.FlushDestroyed();
    EXPECT_EQ(Canvas::Find(scene, "AdLayer"), nullptr);
}
