/*
 * Checks how ButtonAnim moves an object's scale as scene time passes. Make builds the object
 * inactive, gives it its layout scale and activates it once the component is in place. Frames then
 * advances the scene in steps of 0.05 s, and the tests read both the visible scale and the
 * component's own fields.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/ui/ButtonAnim.h"

using game::ButtonAnim;

namespace {
class ButtonAnimTest : public ::testing::Test {
protected:
    ButtonAnim& Make(float layoutScale) {
        // Created inactive so that the layout scale is already set when the component starts; the
        // 0.8 test expects to find it in minScale.
        object = &scene.CreateObject("button", nullptr, false);
        object->SetLocalScale(layoutScale);
        auto& anim = object->AddComponent<ButtonAnim>();
        object->SetActive(true);
        return anim;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(0.05f);
    }
    float X() const { return object->LocalScale().x; }
    engine::Scene scene;
    engine::SceneObject* object = nullptr;
};
}  // namespace

TEST_F(ButtonAnimTest, BreathesBetweenTheLayoutScaleAndMax) {
    ButtonAnim& anim = Make(1);
    float lo = 10, hi = 0;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        lo = std::min(lo, X());
        hi = std::max(hi, X());
        EXPECT_FLOAT_EQ(object->LocalScale().y, X());
        EXPECT_FLOAT_EQ(object->LocalScale().z, 1);
    }
    // A swing of 0.1 in 0.5 s is 0.01 per 0.05 s frame, so 0.011 allows an error of just over one
    // frame.
    EXPECT_NEAR(hi, 1.1f, 0.011f);
    EXPECT_NEAR(lo, 1.0f, 0.011f);
    EXPECT_FLOAT_EQ(anim.minScale, 1);
}

TEST_F(ButtonAnimTest, OneSwingFromOneToMaxTakesHalfASecond) {
    Make(1);
    Frames(9);  // 0.45 s
    EXPECT_LT(X(), 1.1f);
    Frames(2);
    EXPECT_NEAR(X(), 1.1f, 0.011f);
}

TEST_F(ButtonAnimTest, StartsFromOneNotTheLayoutScaleThenSwingsDownToIt) {
    ButtonAnim& anim = Make(0.8f);
    Frames(1);
    EXPECT_FLOAT_EQ(anim.minScale, 0.8f);
    EXPECT_NEAR(X(), 1.01f, 1e-5f);  // first frame applies tempScale, grown from 1
    float lowest = 10;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        lowest = std::min(lowest, X());
    }
    EXPECT_NEAR(lowest, 0.8f, 0.011f);
}

TEST_F(ButtonAnimTest, DisabledMidSwingComesBackAtOneAndGrows) {
    ButtonAnim& anim = Make(1);
    // 15 frames are 0.75 s, and the top is reached at about 0.5 s.
    Frames(15);  // past the top, on the way down
    ASSERT_FALSE(anim.isRising);
    object->SetActive(false);
    EXPECT_EQ(object->LocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(anim.tempScale, (engine::Vec3{1, 1, 1}));
    EXPECT_TRUE(anim.isRising);
    EXPECT_FALSE(anim.isActive);
    object->SetActive(true);
    Frames(1);
    EXPECT_GT(X(), 1.0f);
    EXPECT_TRUE(anim.isRising);
}
