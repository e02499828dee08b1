// The order in which timed sequences resume: start order within a phase whatever they wait for, what an
// earlier sequence does is seen by later ones in the same phase, and end-of-frame waits keep to their phase.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60;
std::vector<std::string> g_log;

void Note(const std::string& name) { g_log.push_back(name + "@" + std::to_string(Time::Frame())); }

enum class Wait { NextFrame, ZeroSeconds, ZeroRealSeconds, UntilTrue, ForStopped, NestedStopped, EndOfFrame };

class Script : public Component {
public:
    Task Forever() {
        for (;;) co_await NextFrame();
    }
    Task Child(std::string name, int frames) {
        co_await WaitFrames{frames};
        Note(name);
    }
    // Waits once in the given way, notes its name and ends.
    Task Waiter(std::string name, Wait kind, Coroutine target) {
        switch (kind) {
            case Wait::NextFrame: co_await NextFrame(); break;
            case Wait::ZeroSeconds: co_await WaitSeconds{0}; break;
            case Wait::ZeroRealSeconds: co_await WaitRealSeconds{0}; break;
            case Wait::UntilTrue: co_await WaitUntil{[] { return true; }}; break;
            case Wait::ForStopped: co_await WaitFor{target}; break;
            case Wait::NestedStopped: co_await Forever(); break;
            case Wait::EndOfFrame: co_await WaitEndOfFrame{}; break;
        }
        Note(name);
    }
    // Waits the given frames, then runs `act` and notes its name.
    Task Actor(std::string name, int frames, std::function<void()> act) {
        co_await WaitFrames{frames};
        act();
        Note(name);
    }
    Task UntilFlag(std::string name, const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        Note(name);
    }
    Task ForThen(std::string name, const Coroutine* target, int framesFirst) {
        if (framesFirst > 0) co_await WaitFrames{framesFirst};
        co_await WaitFor{*target};
        Note(name);
    }
    Task Parent(std::string name, int childFrames) {
        co_await Child(name + ":child", childFrames);
        Note(name);
    }
    Task EndOfFrameActor(std::string name, std::function<void()> act) {
        co_await WaitEndOfFrame{};
        act();
        Note(name);
    }
    Task EndOfFrameTwice(std::string name) {
        co_await WaitEndOfFrame{};
        Note(name);
        co_await WaitEndOfFrame{};
        Note(name);
    }
    Task NextFrameThenEndOfFrame(std::string name) {
        co_await NextFrame();
        co_await WaitEndOfFrame{};
        Note(name);
    }
};

// A scene with one scripted component, after its first frame.
struct Stage {
    Scene scene;
    Script& script = scene.CreateObject("script").AddComponent<Script>();
    Stage() {
        g_log.clear();
        scene.Tick(kDt);  // frame 1
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kDt);
    }
    Coroutine Start(Task task) { return script.StartCoroutine(std::move(task)); }
    // The nested sequence a parent started first (the id that follows its own).
    Coroutine NestedOf(const Coroutine& parent) { return Coroutine{&scene.Coroutines(), parent.Id() + 1}; }
    Coroutine StartWaiter(const std::string& name, Wait kind) {
        if (kind == Wait::ForStopped) {
            Coroutine target = Start(script.Forever());
            Coroutine waiter = Start(script.Waiter(name, kind, target));
            target.Stop();
            return waiter;
        }
        Coroutine waiter = Start(script.Waiter(name, kind, {}));
        if (kind == Wait::NestedStopped) NestedOf(waiter).Stop();
        return waiter;
    }
};
}  // namespace

TEST(CoroutineOrder, SequencesReadyInTheSameFrameResumeInStartOrderWhateverTheyWaitFor) {
    const std::vector<std::vector<Wait>> orders = {
        {Wait::NextFrame, Wait::ZeroSeconds, Wait::ZeroRealSeconds, Wait::UntilTrue, Wait::ForStopped, Wait::NestedStopped},
        {Wait::NestedStopped, Wait::ForStopped, Wait::UntilTrue, Wait::ZeroRealSeconds, Wait::ZeroSeconds, Wait::NextFrame},
        {Wait::UntilTrue, Wait::NextFrame, Wait::NestedStopped, Wait::ZeroSeconds, Wait::ForStopped, Wait::ZeroRealSeconds},
    };
    for (const auto& order : orders) {
        Stage stage;
        std::vector<std::string> expected;
        for (size_t i = 0; i < order.size(); ++i) {
            std::string name = std::to_string(i);
            stage.StartWaiter(name, order[i]);
            expected.push_back(name + "@2");
        }
        stage.Frames(2);
        EXPECT_EQ(g_log, expected);
        EXPECT_EQ(stage.scene.Coroutines().RunningCount(), 0u);
    }
}

TEST(CoroutineOrder, WhatAnEarlierSequenceDoesIsSeenByLaterOnesInTheSamePhase) {
    struct Case {
        const char* what;
        std::function<void(Stage&)> start;
        std::vector<std::string> expected;
    };
    bool flag = false;
    Coroutine target, victim, lateChild;
    const std::vector<Case> cases = {
        {"a condition made true",
         [&](Stage& s) {
             s.Start(s.script.UntilFlag("early", &flag));
             s.Start(s.script.Actor("act", 1, [&] { flag = true; }));
             s.Start(s.script.UntilFlag("late", &flag));
         },
         {"act@2", "late@2", "early@3"}},
        {"a nested sequence stopped",
         [&](Stage& s) {
             Coroutine earlyChild = s.NestedOf(s.Start(s.script.Waiter("early", Wait::NestedStopped, {})));
             s.Start(s.script.Actor("act", 1, [earlyChild, &lateChild]() mutable {
                 earlyChild.Stop();
                 lateChild.Stop();
             }));
             lateChild = s.NestedOf(s.Start(s.script.Waiter("late", Wait::NestedStopped, {})));
         },
         {"act@2", "late@2", "early@3"}},
        {"the sequence waited for stopped",
         [&](Stage& s) {
             target = s.Start(s.script.Forever());
             s.Start(s.script.Waiter("early", Wait::ForStopped, target));
             s.Start(s.script.Actor("act", 1, [&] { target.Stop(); }));
             s.Start(s.script.Waiter("late", Wait::ForStopped, target));
         },
         {"act@2", "late@2", "early@3"}},
        {"a later sequence stopped, a new one started",
         [&](Stage& s) {
             s.Start(s.script.Actor("act", 1, [&] {
                 victim.Stop();
                 s.Start(s.script.Actor("new", 1, [] {}));
             }));
             victim = s.Start(s.script.Waiter("victim", Wait::NextFrame, {}));
         },
         {"act@2", "new@3"}},
        {"a nested sequence ending wakes its parent at once",
         [&](Stage& s) {
             s.Start(s.script.Parent("parent", 1));
             s.Start(s.script.Waiter("later", Wait::NextFrame, {}));
         },
         {"parent:child@2", "parent@2", "later@2"}},
        {"waiters woken in the order they began to wait",
         [&](Stage& s) {
             s.Start(s.script.ForThen("began-late", &target, 1));
             target = s.Start(s.script.Child("target", 2));
             s.Start(s.script.ForThen("began-early", &target, 0));
         },
         {"target@3", "began-early@3", "began-late@3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        flag = false;
        c.start(stage);
        stage.Frames(3);
        EXPECT_EQ(g_log, c.expected);
        EXPECT_EQ(stage.scene.Coroutines().RunningCount(), 0u);
    }
}

TEST(CoroutineOrder, EndOfFrameWaitsResumeInStartOrderInTheirOwnPhase) {
    Stage stage;
    Coroutine child;
    stage.Start(stage.script.EndOfFrameTwice("twice"));
    stage.Start(stage.script.NextFrameThenEndOfFrame("from-update"));
    // A nested sequence stopped in the end-of-frame phase lets its parent go on in the next coroutine
    // phase, not in the end-of-frame phase still running.
    stage.Start(stage.script.EndOfFrameActor("stopper", [&] { child.Stop(); }));
    child = stage.NestedOf(stage.Start(stage.script.Waiter("parent", Wait::NestedStopped, {})));
    stage.Start(stage.script.Waiter("once", Wait::EndOfFrame, {}));
    stage.Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"twice@2", "from-update@2", "stopper@2", "once@2"}));
    g_log.clear();
    stage.Frames(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent@3", "twice@3"}));
    EXPECT_EQ(stage.scene.Coroutines().RunningCount(), 0u);
}
