/*
 * Runs shakes, random offsets around a start value, frame by frame. The tests check that a shake
 * really moves the value, stays within its strength and ends exactly at the start.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class ShakeTest : public ::testing::Test {
protected:
    // A fixed seed gives the same offsets on each run, so the limits below cannot fail by chance.
    void SetUp() override { Random::Seed(7); }
    // Runs until the tween ends; returns the largest distance from `origin` seen on the way.
    float RunAndMeasure(const Tween& t, const std::function<Vec3()>& now, Vec3 origin) {
        float reach = 0;
        // The cap of 200 frames, a good 3 seconds, keeps a tween that does not end from hanging
        // the test.
        for (int i = 0; i < 200 && t.IsActive(); ++i) {
            scene.Tick(1.0f / 60);
            reach = std::max(reach, Vec3::Distance(now(), origin));
        }
        return reach;
    }
    Scene scene;
};

}  // namespace

TEST_F(ShakeTest, AnchoredPositionShakeEndsExactlyWhereItStarted) {
    Vec2 pos{100, -40};
    Tween t = Tweens::ShakeVec2([&] { return pos; }, [&](Vec2 v) { pos = v; }, 0.5f, 30, 15, 90, false, true);
    float reach = RunAndMeasure(t, [&] { return Vec3(pos); }, Vec3{100, -40, 0});
    EXPECT_GT(reach, 5);
    // The 0.01 allows for float rounding at the full strength of 30.
    EXPECT_LE(reach, 30.01f);
    EXPECT_EQ(pos, (Vec2{100, -40}));
}

TEST_F(ShakeTest, CameraShakeOfALocalPositionEndsAtTheStartAndKeepsZ) {
    SceneObject& cam = scene.CreateObject("camera");
    cam.SetLocalPosition({1, 2, -10});
    Tween t = Tweens::ShakePosition(cam, 0.3f, 0.5f, 20);
    float reach = RunAndMeasure(t, [&] { return cam.LocalPosition(); }, Vec3{1, 2, -10});
    EXPECT_GT(reach, 0.05f);
    EXPECT_EQ(cam.LocalPosition(), (Vec3{1, 2, -10}));
}

TEST_F(ShakeTest, SnappingGivesWholeUnitsAndTheSameSeedGivesTheSameShake) {
    auto trace = [&] {
        // The generator is shared, so it is seeded again for each trace; otherwise the second call
        // would continue the first one's numbers.
        Random::Seed(42);
        Vec2 pos{0, 0};
        std::vector<Vec2> seen;
        Tween t = Tweens::ShakeVec2([&] { return pos; }, [&](Vec2 v) { pos = v; }, 0.25f, 10, 10, 90, true, false);
        while (t.IsActive()) {
            scene.Tick(1.0f / 60);
            seen.push_back(pos);
        }
        return seen;
    };
    std::vector<Vec2> first = trace();
    for (Vec2 p : first) {
        EXPECT_FLOAT_EQ(p.x, std::round(p.x));
        EXPECT_FLOAT_EQ(p.y, std::round(p.y));
    }
    EXPECT_EQ(first, trace());
}
