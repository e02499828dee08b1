/*
 * Covers single tweens: timing, ease, delay, loops, killing, callbacks and what happens when the
 * animated object goes away. A tween reads and writes its value through a getter and a setter and
 * advances when the scene ticks, so tests create one, call Run and look at the value. The returned
 * handle is only needed to query or kill it; several tests drop it and the tween still runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr float kStep = 0.0625f;  // exact in binary: times add up without drift

class TweenTest : public ::testing::Test {
protected:
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kStep) scene.Tick(kStep);
    }
    Tween FloatTo(float to, float seconds) {
        // No ease is set here, so a test that wants even progress has to choose Linear itself. The
        // lambdas use the fixture, which therefore has to outlive the tween.
        return Tweens::Float([this] { return value; }, [this](float v) { value = v; }, to, seconds);
    }
    Scene scene;
    float value = 0;
};

}  // namespace

TEST_F(TweenTest, ReachesTheEndValueAndCompletesOnce) {
    int completed = 0;
    Tween t = FloatTo(10, 1).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsPlaying());
    Run(1);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    Run(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    FloatTo(1, 1);
    Run(0.5f);
    // OutQuad at half time: 1 - 0.5^2 = 0.75.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    FloatTo(4, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    value = 2;  // changed during the delay: the tween starts from here
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 2);
    Run(0.5f);
    // Halfway from 2 to 4. A start value read at creation, 0, would give 2 here.
    EXPECT_FLOAT_EQ(value, 3);
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndKillCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween a = FloatTo(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Run(0.5f);
    a.Kill();
    Run(1);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(a.IsActive());

    Tween b = FloatTo(20, 1).OnComplete([&] { ++completed; });
    Run(0.25f);
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 20);
    EXPECT_EQ(completed, 1);
    // The tween is finished, so a second completing kill must not run the callback again.
    b.Kill(true);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillingItselfInsideOnCompleteIsSafe) {
    // Declared before the tween is made, because the callback refers to this variable and kills
    // through it. If the tween still counted as active there, Kill(true) would complete it again
    // from inside its own completion.
    Tween t;
    int completed = 0;
    t = FloatTo(1, 0.25f).OnComplete([&] {
        ++completed;
        t.Kill(true);
        t.Kill();
    });
    Run(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RestartLoopsCompleteOnceAfterTheLastLoop) {
    int completed = 0;
    // Three loops of 0.5 end at 1.5. The checks fall at 0.75, 1.25 and 1.5, and only the last may
    // find the callback run.
    FloatTo(1, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    Run(0.75f);
    EXPECT_FLOAT_EQ(value, 0.5f);  // second loop, halfway
    Run(0.5f);
    EXPECT_EQ(completed, 0);
    Run(0.25f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, EndlessYoyoGoesBackAndForthAndNeverCompletes) {
    bool completed = false;
    Tween t = FloatTo(1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 1);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0);
    // There and back takes 1 second, so 100 whole rounds change nothing and the last 0.125 is a
    // quarter of the way up: 0.25.
    Run(100.125f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeIsStopped) {
    float real = 0;
    // SetUpdate(true) puts this tween on real time; the one created next stays on game time.
    Tweens::Float([&] { return real; }, [&](float v) { real = v; }, 1, 0.5f).SetUpdate(true);
    FloatTo(1, 0.5f);
    Time::SetScale(0);
    Run(0.5f);
    // The scale is global, so it is restored before anything else can run with time stopped.
    Time::SetScale(1);
    EXPECT_FLOAT_EQ(real, 1);
    EXPECT_FLOAT_EQ(value, 0);
}

TEST_F(TweenTest, ObjectTweensMoveScaleAndFade) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.SetLocalPosition({10, 0, 0});
    SceneObject& o = scene.CreateObject("o", &parent);
    // Move aims at a world position: with the parent at x = 10, world 12 becomes local 2.
    Tweens::Move(o, {12, 2, 0}, 0.5f);
    Tweens::Scale(o, 2.0f, 0.5f);
    Color c{1, 0, 0, 1};
    // Only alpha goes to 0; the red channel must remain 1.
    Tweens::Fade([&] { return c; }, [&](Color v) { c = v; }, 0, 0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(o.Position().x, 12);
    EXPECT_FLOAT_EQ(o.LocalPosition().x, 2);
    EXPECT_FLOAT_EQ(o.LocalPosition().y, 2);
    EXPECT_EQ(o.LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(c, (Color{1, 0, 0, 0}));
}

TEST_F(TweenTest, ATweenOfADestroyedObjectStopsWithoutTouchingIt) {
    SceneObject& o = scene.CreateObject("o");
    Tween t = Tweens::LocalMove(o, {5, 0, 0}, 1);
    Run(0.25f);
    scene.Destroy(o);
    scene.FlushDestroyed();
    EXPECT_FALSE(t.IsActive());
    Run(1);  // would write to freed memory if the tween still ran
    EXPECT_FALSE(t.IsActive());
}

namespace {
// A minimal component with a field for a tween to write, so that a component can be destroyed
// while its object lives on.
class Label : public Component {
public:
    Vec2 position{};
};
}  // namespace

TEST_F(TweenTest, ATweenOfADestroyedComponentStopsBeforeItIsFreed) {
    SceneObject& o = scene.CreateObject("o");
    Label& label = o.AddComponent<Label>();
    int writes = 0;
    Label* target = &label;
    // The lambdas hide which object they touch. SetTarget ties the tween to the label, so that it
    // stops before the pointer dangles.
    Tween t = Tweens::Vec2To([target] { return target->position; },
                             [target, &writes](Vec2 v) {
                                 target->position = v;
                                 ++writes;
                             },
                             {4, 4}, 1)
                  .SetTarget(label);
    Run(0.25f);
    // Taken just before the destruction; any later write through the pointer raises the count and
    // fails the test.
    int before = writes;
    scene.Destroy(label);
    Run(0.25f);  // destroyed but not yet freed: the tween already stops
    scene.FlushDestroyed();
    Run(0.5f);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TweensCreatedInsideACallbackStartOnTheNextPass) {
    float other = 0;
    FloatTo(1, 0.25f).OnComplete([&] { Tweens::Float([&] { return other; }, [&](float v) { other = v; }, 1, 0.25f); });
    // The callback runs in the last tick of this span. If the new tween were advanced in that same
    // pass, `other` would already be above 0.
    Run(0.25f);
    EXPECT_FLOAT_EQ(other, 0);
    Run(0.25f);
    EXPECT_FLOAT_EQ(other, 1);
}

TEST_F(TweenTest, KillTweensOfAnObject) {
    SceneObject& o = scene.CreateObject("o");
    Tween a = Tweens::LocalMove(o, {1, 0, 0}, 1);
    Tween b = Tweens::Scale(o, 3.0f, 1);
    // The result is the number of tweens stopped, here the move and the scale.
    EXPECT_EQ(Tweens::Kill(o), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    Run(1);
    // Killed before the first tick, the scale tween has not changed anything.
    EXPECT_EQ(o.LocalScale(), Vec3::One());
}

TEST(TweenHandle, AnEmptyHandleIsInactiveAndIgnoresCommands) {
    Tween t;
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Kill(true);
    // Setters on an empty handle must still return something to chain on.
    t.SetEase(Ease::Linear).SetLoops(2).OnComplete([] {});
    // Made without CreateSequence, so this handle is empty too, and adding to it must have no
    // effect.
    Sequence s;
    s.Append(t).AppendInterval(1);
    EXPECT_FALSE(s.IsPlaying());
}
