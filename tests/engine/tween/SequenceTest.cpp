/*
 * Plays sequences, timelines made of tweens, gaps and callbacks, and compares the animated floats
 * at chosen moments. Tests build nested tweens with the fixture's Linear helper, hand them to a
 * sequence and let time pass with Run, which ticks the scene. As those tweens are linear, a float
 * shows directly how far its tween has come. Times given to Run add up within a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// 1/16 is exact in binary, so summed steps land exactly on times such as 0.25 or 1.
constexpr float kStep = 0.0625f;

class SequenceTest : public ::testing::Test {
protected:
    void Run(float seconds) {
        // The small margin prevents an extra step at the end: Run(0.5f) is exactly 8 ticks.
        for (float t = 0; t < seconds - 1e-4f; t += kStep) scene.Tick(kStep);
    }
    // The lambdas keep the float's address, so it must outlive the tween. The start value is read
    // through the getter and is not fixed here.
    Tween Linear(float& v, float to, float seconds) {
        float* p = &v;
        return Tweens::Float([p] { return *p; }, [p](float x) { *p = x; }, to, seconds).SetEase(Ease::Linear);
    }
    Scene scene;
    float a = 0, b = 0, c = 0;
};

}  // namespace

TEST_F(SequenceTest, AppendPlaysOneAfterAnotherAndCompletesOnce) {
    int completed = 0;
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(a, 1, 1)).Append(Linear(b, 1, 1)).OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    Run(1);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_TRUE(s.IsPlaying());
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.IsPlaying());
    Run(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, JoinStartsWithTheTweenAddedLast) {
    Sequence s = Tweens::CreateSequence();
    // `b` covers 1 to 1.5 and `c`, joined to it, 1 to 2, so the longer one sets the end. At 1.25
    // they are at 0.5 and 0.25.
    s.Append(Linear(a, 1, 1)).Append(Linear(b, 1, 0.5f)).Join(Linear(c, 1, 1));
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    Run(1.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.25f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, 1);
}

TEST_F(SequenceTest, InsertPlacesATweenAtAGivenTime) {
    Sequence s = Tweens::CreateSequence();
    // `b` runs from 0.5 to 1, inside the span of `a`, so the duration stays 2.
    s.Append(Linear(a, 1, 2)).Insert(0.5f, Linear(b, 1, 0.5f));
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    Run(0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(s.Duration(), 2);
}

TEST_F(SequenceTest, ChainedTweensOfOneValueStartWhereThePreviousEnded) {
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(a, 1, 0.5f)).Append(Linear(a, 3, 0.5f));
    // The second tween must start from the 1 that the first one reached: halfway it is at 2. With
    // the 0 from building time it would be at 1.5.
    Run(0.75f);
    EXPECT_FLOAT_EQ(a, 2);
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 3);
}

TEST_F(SequenceTest, IntervalsAndCallbacksFireOnceAtTheirTime) {
    std::vector<std::string> log;
    Sequence s = Tweens::CreateSequence();
    s.AppendCallback([&] { log.push_back("start"); })
        .Append(Linear(a, 1, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("after interval"); })
        .OnComplete([&] { log.push_back("complete"); });
    Run(0.0625f);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // Brings the time to 0.9375, one step before the second callback is due. The next tick reaches
    // 1 and must run that callback before OnComplete.
    Run(0.875f);
    EXPECT_EQ(log.size(), 1u);
    Run(0.0625f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "after interval", "complete"}));
    Run(1);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SequenceTest, KillStopsEveryNestedTweenAndKillCompleteFinishesThem) {
    int completed = 0;
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(a, 1, 1)).Append(Linear(b, 1, 1)).OnComplete([&] { ++completed; });
    Run(0.5f);
    // A plain Kill leaves the floats where they are and skips OnComplete.
    s.Kill();
    Run(2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_EQ(completed, 0);

    Sequence t = Tweens::CreateSequence();
    t.Append(Linear(c, 1, 1)).Append(Linear(c, 5, 1)).OnComplete([&] { ++completed; });
    Run(0.25f);
    // Completing must also run the second tween, which has not started yet: `c` ends at 5, not at
    // 1.
    t.Kill(true);
    EXPECT_FLOAT_EQ(c, 5);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsPlaying());
}

TEST_F(SequenceTest, KillingTheSequenceFromANestedCallbackIsSafe) {
    Sequence s = Tweens::CreateSequence();
    int completed = 0;
    // The sequence is killed while it is itself being updated. `b` must not start in the same
    // pass, and the sequence's own OnComplete must not run.
    s.Append(Linear(a, 1, 0.25f).OnComplete([&] { s.Kill(); }))
        .Append(Linear(b, 1, 0.25f))
        .OnComplete([&] { ++completed; });
    Run(1);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EndlessYoyoSequencePlaysBackwardsEveryOtherCycle) {
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(a, 1, 0.5f)).Append(Linear(b, 1, 0.5f)).SetLoops(-1, LoopType::Yoyo);
    Run(1);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    // At 1.25 the timeline runs backwards and stands at 0.75, the middle of `b`. At 1.75 it stands
    // at 0.25, the middle of `a`, with `b` back at 0.
    Run(0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, RestartLoopsRewindTheNestedTweens) {
    int completed = 0;
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(a, 1, 0.5f)).SetLoops(2).OnComplete([&] { ++completed; });
    // 0.75 is halfway through the second loop. Without a rewind to 0, `a` would stay at 1.
    Run(0.75f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, ANestedTweenWithADelayIsShiftedOnTheTimeline) {
    Sequence s = Tweens::CreateSequence();
    // The delay counts towards the length, 0.5 + 0.5 = 1, and `a` moves only in the second half.
    s.Append(Linear(a, 1, 0.5f).SetDelay(0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0);
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, ANestedTweenOfADestroyedObjectStopsAndTheSequenceGoesOn) {
    SceneObject& o = scene.CreateObject("o");
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::LocalMove(o, {1, 0, 0}, 0.5f)).Join(Linear(a, 1, 1));
    Run(0.25f);
    // Only the move is tied to the object; the tween of `a` has to carry the sequence to its end
    // at 1.
    scene.Destroy(o);
    scene.FlushDestroyed();
    Run(0.75f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ASequenceIsLinearByDefaultAndItsEaseBendsTheWholeTimeline) {
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(a, 1, 1));
    Sequence t = Tweens::CreateSequence();
    // The nested tween is linear, so the 0.75 at half time comes from the sequence's own ease: 1 -
    // 0.5^2.
    t.Append(Linear(b, 1, 1)).SetEase(Ease::OutQuad);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.75f);
}
