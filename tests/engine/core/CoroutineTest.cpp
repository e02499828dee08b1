/*
 * Drives coroutines through a Scene one Tick at a time and checks the exact frame in which each
 * kind of wait resumes and how sequences end. Runner's coroutines append a label and Time::Frame()
 * to a log, so comparing one list of strings covers both order and timing. Counters raised and
 * lowered by objects inside the coroutines show when their frames and captured values are freed. A
 * table-driven test then compares many timed waits with deadlines worked out from the clock, and
 * the last test covers seeded random numbers. The clocks are static and restart with a new Scene,
 * so frame numbers count from the fixture's own scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60;

class Runner : public Component {
public:
    std::vector<std::string> log;
    // Must point to a live counter before Forever or UntilHolding starts, because Guard and Probe
    // dereference it unchecked. The counter must also outlast those sequences, whose destructors
    // still write to it.
    int* alive = nullptr;

    Task Frames(int n) {
        log.push_back("begin@" + std::to_string(Time::Frame()));
        co_await WaitFrames{n};
        log.push_back("end@" + std::to_string(Time::Frame()));
    }
    Task Seconds(float s) {
        co_await WaitSeconds{s};
        log.push_back("seconds@" + std::to_string(Time::Frame()));
    }
    Task RealSeconds(float s) {
        co_await WaitRealSeconds{s};
        log.push_back("real@" + std::to_string(Time::Frame()));
    }
    // Takes a pointer so a test can flip the flag between ticks; the bool has to outlive the wait.
    Task Until(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        log.push_back("until@" + std::to_string(Time::Frame()));
    }
    Task EndOfFrame() {
        co_await WaitEndOfFrame{};
        log.push_back("eof@" + std::to_string(Time::Frame()));
    }
    Task Nested() {
        log.push_back("outer");
        // Awaiting the Task directly runs it as part of this sequence: its first log entry comes
        // right after "outer", and this body goes on in the frame where the inner one ends.
        co_await Frames(2);
        log.push_back("outer-after@" + std::to_string(Time::Frame()));
    }
    Task WaitOther(Coroutine other) {
        co_await WaitFor{other};
        log.push_back("other-done@" + std::to_string(Time::Frame()));
    }
    // Lives as a local inside a coroutine frame. Forever never leaves its loop, so the counter can
    // only drop when the frame itself is destroyed.
    struct Guard {
        int* counter;
        explicit Guard(int* c) : counter(c) { ++*counter; }
        ~Guard() { --*counter; }
    };
    Task Forever() {
        Guard guard(alive);
        for (;;) co_await NextFrame();
    }
    // Held through a shared_ptr so that copies of the closure share one count. A plain copied
    // Probe would lower the counter on destruction without having raised it.
    struct Probe {
        int* live;
        explicit Probe(int* l) : live(l) { ++*live; }
        ~Probe() { --*live; }
    };
    // The condition alone holds the probe: it is freed exactly when the condition is. (The waits are
    // built before the co_await: GCC 12 destroys a temporary closure of a co_await expression twice.)
    Task UntilHolding(const bool* flag) {
        WaitUntil first{[probe = std::make_shared<Probe>(alive), flag] { return *flag; }};
        co_await first;
        // `first` is still in scope here, so a count of 0 means the wait itself released the
        // condition before resuming, not the end of a scope.
        log.push_back("resumed, held " + std::to_string(*alive));
        WaitUntil second{[probe = std::make_shared<Probe>(alive), flag] { return !*flag; }};
        co_await second;
        log.push_back("again, held " + std::to_string(*alive));
        // Keeps the sequence running for one more tick, so the release of the second condition is
        // seen apart from the sequence's own end.
        co_await NextFrame();
    }
    Task DeactivateSelfThenContinue() {
        // This body is executing while its object is deactivated, so the step runs on to the next
        // co_await and the sequence ends there.
        Object().SetActive(false);
        log.push_back("after-deactivate");
        co_await NextFrame();
        log.push_back("never");
    }
};

class CoroutineTest : public ::testing::Test {
protected:
    // Declared first because the two references below are initialised from it, in declaration
    // order.
    Scene scene;
    SceneObject& object = scene.CreateObject("runner");
    Runner& runner = object.AddComponent<Runner>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kDt);
    }
};
}  // namespace

// Both sequences log their begin inside StartCoroutine, still in frame 1. Counting from there, a
// wait of 1 ends in frame 2 and a wait of 3 in frame 4.
TEST_F(CoroutineTest, RunsAtOnceUntilFirstWaitThenResumesAfterNFrames) {
    scene.Tick(kDt);  // frame 1
    runner.StartCoroutine(runner.Frames(1));
    runner.StartCoroutine(runner.Frames(3));
    Frames(3);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"begin@1", "begin@1", "end@2", "end@4"}));
}

// At scale 0.5 a tick adds 1/120 s of scaled time, so 0.5 s takes 60 ticks, while real time gains
// 1/60 s and needs 30. The real wait therefore logs first although it started second.
TEST_F(CoroutineTest, ScaledSecondsFollowTimeScaleAndRealSecondsDoNot) {
    Time::SetScale(0.5f);
    runner.StartCoroutine(runner.Seconds(0.5f));      // needs 60 frames at half speed
    runner.StartCoroutine(runner.RealSeconds(0.5f));  // needs 30 frames
    Frames(70);
    ASSERT_EQ(runner.log.size(), 2u);
    EXPECT_EQ(runner.log[0], "real@30");
    EXPECT_EQ(runner.log[1], "seconds@60");
}

TEST_F(CoroutineTest, ZeroTimeScaleFreezesScaledWaits) {
    Time::SetScale(0);
    runner.StartCoroutine(runner.Seconds(0.1f));
    // At normal speed 0.1 s would be over after about 6 frames, so 30 leave ample room for a wrong
    // resume to show.
    Frames(30);
    EXPECT_TRUE(runner.log.empty());
}

TEST_F(CoroutineTest, WaitUntilChecksTheConditionEachFrame) {
    bool flag = false;
    runner.StartCoroutine(runner.Until(&flag));
    Frames(5);
    EXPECT_TRUE(runner.log.empty());
    // Setting the flag resumes nothing by itself; the condition is next looked at during the tick
    // of frame 6.
    flag = true;
    scene.Tick(kDt);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"until@6"}));
}

// What a condition captured lives exactly as long as its wait: freed before the sequence goes on, or
// when the sequence ends while it waits.
TEST_F(CoroutineTest, AConditionLetsGoOfWhatItHoldsWhenItsWaitEnds) {
    enum class End { ConditionMet, Stopped, ObjectDeactivated, ComponentDestroyed };
    for (End end : {End::ConditionMet, End::Stopped, End::ObjectDeactivated, End::ComponentDestroyed}) {
        SCOPED_TRACE(static_cast<int>(end));
        // These locals hide the fixture's scene and object, giving each way of ending a fresh log
        // and counter.
        Scene scene;
        SceneObject& object = scene.CreateObject("holder");
        Runner& holder = object.AddComponent<Runner>();
        int alive = 0;
        holder.alive = &alive;
        bool flag = false;
        Coroutine routine = holder.StartCoroutine(holder.UntilHolding(&flag));
        for (int i = 0; i < 3; ++i) scene.Tick(kDt);
        EXPECT_EQ(alive, 1);
        switch (end) {
            case End::ConditionMet:
                flag = true;
                scene.Tick(kDt);
                EXPECT_EQ(holder.log, (std::vector<std::string>{"resumed, held 0"}));
                EXPECT_EQ(alive, 1);  // the second wait's condition
                flag = false;
                scene.Tick(kDt);
                EXPECT_EQ(holder.log, (std::vector<std::string>{"resumed, held 0", "again, held 0"}));
                // The first tick of this case ended the first wait and the second tick ended the
                // second wait; this one ends the closing NextFrame, and with it the sequence.
                scene.Tick(kDt);
                EXPECT_FALSE(routine.IsRunning());
                break;
            case End::Stopped: routine.Stop(); break;
            case End::ObjectDeactivated: object.SetActive(false); break;
            case End::ComponentDestroyed:
                // No Tick follows in this case, so these two calls alone have to free the
                // condition.
                scene.Destroy(holder);
                scene.FlushDestroyed();
                break;
        }
        // Every case must have ended the sequence by now: `alive` goes out of scope before
        // `scene`, and a leftover probe would write to it afterwards.
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(scene.Coroutines().RunningCount(), 0u);
    }
}

TEST_F(CoroutineTest, EndOfFrameResumesInTheSameFrame) {
    scene.Tick(kDt);
    runner.StartCoroutine(runner.EndOfFrame());
    scene.Tick(kDt);
    // started between frames 1 and 2: the end-of-frame phase of frame 2 is the first one after it
    EXPECT_EQ(runner.log, (std::vector<std::string>{"eof@2"}));
}

// Started in frame 1, the inner wait of 2 ends in frame 3. The outer sequence and the one waiting
// for it both finish in that same frame, with no extra frame per level.
TEST_F(CoroutineTest, NestedSequenceAndWaitForAnother) {
    scene.Tick(kDt);
    Coroutine nested = runner.StartCoroutine(runner.Nested());
    runner.StartCoroutine(runner.WaitOther(nested));
    Frames(3);
    EXPECT_EQ(runner.log,
              (std::vector<std::string>{"outer", "begin@1", "end@3", "outer-after@3", "other-done@3"}));
    EXPECT_FALSE(nested.IsRunning());
}

TEST_F(CoroutineTest, DeactivationEndsEverySequenceAndDestroysTheirFrames) {
    int alive = 0;
    runner.alive = &alive;
    Coroutine a = runner.StartCoroutine(runner.Forever());
    Coroutine b = runner.StartCoroutine(runner.Forever());
    Frames(2);
    EXPECT_EQ(alive, 2);
    object.SetActive(false);
    // No tick lies between the deactivation and this check, so the coroutine frames must be gone
    // when SetActive returns.
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(scene.Coroutines().RunningCount(), 0u);
    object.SetActive(true);
    EXPECT_TRUE(runner.StartCoroutine(runner.Frames(1)).IsRunning());
}

TEST_F(CoroutineTest, SequenceThatDeactivatesItsOwnObjectFinishesItsStepThenEnds) {
    runner.StartCoroutine(runner.DeactivateSelfThenContinue());
    // Reactivated before any tick, so a missing "never" proves the sequence was ended rather than
    // merely paused with its object.
    object.SetActive(true);
    Frames(3);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"after-deactivate"}));
    EXPECT_EQ(scene.Coroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, RestartStopsTheRunningInstanceFirst) {
    int alive = 0;
    runner.alive = &alive;
    Coroutine slot;
    runner.RestartCoroutine(slot, runner.Forever());
    runner.RestartCoroutine(slot, runner.Forever());
    // Would be 2 if the first instance's frame had survived the second call.
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(slot.IsRunning());
    slot.Stop();
    EXPECT_EQ(alive, 0);
}

TEST_F(CoroutineTest, InactiveObjectStartsNoSequence) {
    object.SetActive(false);
    EXPECT_FALSE(runner.StartCoroutine(runner.Frames(1)).IsRunning());
    // Frames logs before its first wait, so an empty log shows that the body was not entered at
    // all.
    EXPECT_TRUE(runner.log.empty());
}

// Timed waits of every length end on the first frame, after the one they began in, whose clock has reached
// them -- what the frame's clock says, computed here frame by frame -- whatever the clock does meanwhile:
// waits far beyond the next seconds, a frame that jumps many seconds, a clock set back by a new scene.
namespace {
class Timer : public Component {
public:
    std::vector<int>* ends = nullptr;
    const int* tick = nullptr;
    // Takes an index rather than a pointer to the element, because `ends` grows when the second
    // batch starts and may reallocate. The result is the test's own tick, which keeps counting
    // when a new scene sets the clocks back.
    Task Wait(size_t index, float seconds, bool real) {
        if (real)
            co_await WaitRealSeconds{seconds};
        else
            co_await WaitSeconds{seconds};
        (*ends)[index] = *tick;
    }
};
struct TimedCase {
    const char* name;
    bool real;
    std::vector<float> seconds;        // started before the first frame, and again after `again`
    std::vector<std::pair<int, float>> scales;  // from this frame on, this time scale
    int resetAt;                       // a new scene restarts the clocks after this frame (0: never)
    int again;
    int frames;
};
}  // namespace

TEST(CoroutineTimers, TimedWaitsEndOnTheFirstFrameTheirClockReaches) {
    // In the second case, scale 600 turns one tick of 1/60 s into 10 s, so the waits for 0.5 and 3
    // s both fall due in frame 10. In the third, the clock stands near 10 s when it restarts after
    // frame 600; the first 15 s wait must then see the clock climb to 15 again, ending near frame
    // 1500 of 1600.
    const std::vector<TimedCase> cases = {
        {"short and long", false, {0, 0.01f, 1 / 60.0f, 0.5f, 7.99f, 8, 8.01f, 9.5f, 20}, {}, 0, 100, 1500},
        {"a frame jumps past many seconds", false, {0.5f, 3, 12, 25, 30}, {{10, 600}, {11, 1}, {300, 0}, {320, 2}}, 0, 100, 1400},
        {"a new scene sets the clock back", false, {0.5f, 2, 10, 15}, {}, 600, 610, 1600},
        {"real seconds whatever the scale", true, {0.2f, 9, 12}, {{1, 0}, {50, 3}}, 400, 410, 1400},
    };
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Timer& timer = scene.CreateObject("timer").AddComponent<Timer>();
        std::vector<int> ends, expected;
        std::vector<int64_t> firstFrames;
        std::vector<double> untils;
        int tick = 0;
        timer.ends = &ends;
        timer.tick = &tick;
        auto clock = [&] { return c.real ? Time::RealNow() : Time::Now(); };
        // Adds one entry per wait to four parallel vectors, so an index means the same wait in all
        // of them.
        auto start = [&] {
            for (float s : c.seconds) {
                ends.push_back(-1);
                expected.push_back(-1);
                // A wait cannot end in the frame it began in: 0 seconds started at frame 0 ends in
                // frame 1.
                firstFrames.push_back(Time::Frame() + 1);
                untils.push_back(clock() + s);
                timer.StartCoroutine(timer.Wait(ends.size() - 1, s, c.real));
            }
        };
        start();
        // Reuses the outer `tick`, which the timer reads through its pointer; a new loop variable
        // would leave that one at 0.
        for (tick = 1; tick <= c.frames; ++tick) {
            // Set before the Tick so that the scale already applies to this frame's step.
            for (auto [from, scale] : c.scales)
                if (from == tick) Time::SetScale(scale);
            scene.Tick(kDt);
            for (size_t i = 0; i < expected.size(); ++i)
                if (expected[i] < 0 && Time::Frame() >= firstFrames[i] && clock() >= untils[i] - 1e-9) expected[i] = tick;
            if (tick == c.again) start();
            if (tick == c.resetAt) {
                Scene restart;  // made and gone at once: only the clocks are new
            }
        }
        EXPECT_EQ(ends, expected);
        // A wait that never ended would hold -1 in both lists and pass the comparison above.
        EXPECT_EQ(std::count(expected.begin(), expected.end(), -1), 0) << "every wait ends within the frames";
    }
}

TEST(RandomGenerator, SameSeedSameSequenceAndBoundsHold) {
    Random::Seed(42);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) first.push_back(Random::Range(-3.0f, 3.0f));
    Random::Seed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(-3.0f, 3.0f), first[i]);
    bool sawZero = false, sawNine = false;
    // The seed above fixes these draws, so whether 0 and 9 turn up does not vary from run to run.
    // Range leaves out its upper bound, RangeInclusive allows it, and an empty range such as 5 to
    // 5 gives back its lower bound.
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        sawZero |= v == 0;
        sawNine |= v == 9;
        int w = Random::RangeInclusive(0, 105);
        ASSERT_GE(w, 0);
        ASSERT_LE(w, 105);
    }
    EXPECT_TRUE(sawZero && sawNine);
    EXPECT_EQ(Random::Range(5, 5), 5);
}
