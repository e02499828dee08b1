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

namespace {
// A model check of the coroutine phase: many sequences, each repeatedly doing something (stopping another,
// starting a new one, flipping a flag) and then waiting in a random way (frames, scaled or real seconds
// around the frame length, a condition, another sequence), under a changing time scale. The scheduler's
// resumes must be those of a walk over every waiting sequence in start order that resumes each one whose
// wait is over when it is reached, a sequence that ends waking its waiters at once. Time reads the same in
// a frame's update and coroutine phases, so the model plays both after the frame.
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

enum class Kind { Frames, Scaled, Real, Until, For };
struct Plan {
    bool end = false;
    int stop = -1;   // a sequence to stop first
    bool start = false;
    int flip = -1;   // a flag to flip first
    Kind kind = Kind::Frames;
    int frames = 1;
    float seconds = 0;
    int flag = 0;
    int target = 0;
};

constexpr int kFlags = 3;

// What sequence `serial` does at its step `step`, given how many sequences there are so far.
Plan PlanOf(int serial, int step, int count, uint64_t seed) {
    uint64_t h = Mix(seed ^ (uint64_t(serial) << 32) ^ uint64_t(step));
    auto pick = [&h](uint64_t n) {
        h = Mix(h);
        return int(h % n);
    };
    Plan p;
    if (step > 0 && pick(40) == 0) {
        p.end = true;
        return p;
    }
    if (pick(12) == 0) p.stop = pick(uint64_t(count));
    p.start = count < 400 && pick(6) == 0;
    if (pick(3) == 0) p.flip = pick(kFlags);
    static const float kSeconds[] = {0, 1.0f / 120, 1.0f / 60, 1.0f / 40, 0.05f, 0.1f, 0.25f};
    switch (pick(5)) {
        case 0: p.kind = Kind::Frames; p.frames = 1 + pick(3); break;
        case 1: p.kind = Kind::Scaled; p.seconds = kSeconds[pick(7)]; break;
        case 2: p.kind = Kind::Real; p.seconds = kSeconds[pick(7)]; break;
        case 3: p.kind = Kind::Until; p.flag = pick(kFlags); break;
        default: p.kind = Kind::For; p.target = pick(uint64_t(count)); break;
    }
    if (p.kind == Kind::For && p.target == serial) p.kind = Kind::Frames;
    return p;
}

struct Model {
    struct Seq {
        bool running = true, waiting = false, cancelled = false;
        bool handed = false;  // its handle is known: a sequence is not yet while it runs to its first wait
        int step = 0;
        Plan wait;
        int64_t frame = 0;
        double until = 0;
        std::vector<int> waiters;  // in the order they began to wait
    };
    uint64_t seed = 0;
    std::vector<Seq> seqs;
    bool flags[kFlags] = {};
    std::vector<std::string> log;

    bool Running(int s) const {
        const Seq& q = seqs[size_t(s)];
        return q.handed && q.running && !q.cancelled;
    }
    bool Due(const Seq& q) const {
        switch (q.wait.kind) {
            case Kind::Frames: return Time::Frame() >= q.frame;
            case Kind::Scaled: return Time::Frame() >= q.frame && Time::Now() >= q.until - 1e-9;
            case Kind::Real: return Time::Frame() >= q.frame && Time::RealNow() >= q.until - 1e-9;
            case Kind::Until: return Time::Frame() >= q.frame && flags[q.wait.flag];
            case Kind::For: return !Running(q.wait.target);
        }
        return false;
    }
    void Stop(int s) {
        Seq& q = seqs[size_t(s)];
        if (!q.handed || !q.running) return;
        if (!q.waiting) {
            q.cancelled = true;  // executing: gone when it next waits
            return;
        }
        q.running = q.waiting = false;
    }
    void Start() {
        seqs.emplace_back();
        size_t s = seqs.size() - 1;
        Go(int(s));
        seqs[s].handed = true;
    }
    // Runs sequence s from its current step to its next wait (or its end).
    void Go(int s) {
        for (;;) {
            Plan p = PlanOf(s, seqs[size_t(s)].step, int(seqs.size()), seed);
            if (p.end) {
                Seq& q = seqs[size_t(s)];
                bool cancelled = q.cancelled;
                q.running = false;
                if (cancelled) return;
                std::vector<int> waiters = std::move(q.waiters);
                for (int w : waiters) {
                    Seq& other = seqs[size_t(w)];
                    if (other.running && other.waiting && other.wait.kind == Kind::For && other.wait.target == s) Resume(w);
                }
                return;
            }
            if (p.stop >= 0) Stop(p.stop);
            if (p.start) Start();
            if (p.flip >= 0) flags[p.flip] = !flags[p.flip];
            Seq& q = seqs[size_t(s)];
            if (p.kind == Kind::For && !Running(p.target)) {  // nothing to wait for
                log.push_back(std::to_string(s) + ":" + std::to_string(q.step) + "@" + std::to_string(Time::Frame()));
                ++q.step;
                continue;
            }
            if (q.cancelled) {
                q.running = false;
                return;
            }
            q.wait = p;
            q.waiting = true;
            q.frame = Time::Frame() + (p.kind == Kind::Frames ? std::max(1, p.frames) : 1);
            if (p.kind == Kind::Scaled) q.until = Time::Now() + p.seconds;
            if (p.kind == Kind::Real) q.until = Time::RealNow() + p.seconds;
            if (p.kind == Kind::For) seqs[size_t(p.target)].waiters.push_back(s);
            return;
        }
    }
    void Resume(int s) {
        Seq& q = seqs[size_t(s)];
        q.waiting = false;
        log.push_back(std::to_string(s) + ":" + std::to_string(q.step) + "@" + std::to_string(Time::Frame()));
        ++q.step;
        Go(s);
    }
    void Phase() {
        const size_t before = seqs.size();
        for (size_t s = 0; s < before; ++s)
            if (seqs[s].running && seqs[s].waiting && Due(seqs[s])) Resume(int(s));
    }
};

std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    auto at = [i](const std::vector<std::string>& v) { return i < v.size() ? v[i] : std::string("(end)"); };
    return ", first difference at " + std::to_string(i) + ": " + at(a) + " against " + at(b);
}

class Randomly : public Component {
public:
    uint64_t seed = 0;
    bool flags[kFlags] = {};
    std::vector<Coroutine> handles;
    std::vector<std::string> log;
    // Every few frames a sequence also starts in the update phase, before the frame's coroutine phase.
    static bool StartsInUpdate() { return Time::Frame() % 5 == 0; }
    void OnUpdate() override {
        if (StartsInUpdate()) Start();
    }
    void Start() {
        int serial = int(handles.size());
        handles.emplace_back();
        Coroutine c = StartCoroutine(Body(serial));
        handles[size_t(serial)] = c;
    }
    Task Body(int serial) {
        for (int step = 0;; ++step) {
            Plan p = PlanOf(serial, step, int(handles.size()), seed);
            if (p.end) co_return;
            if (p.stop >= 0) handles[size_t(p.stop)].Stop();
            if (p.start) Start();
            if (p.flip >= 0) flags[p.flip] = !flags[p.flip];
            switch (p.kind) {
                case Kind::Frames: co_await WaitFrames{p.frames}; break;
                case Kind::Scaled: co_await WaitSeconds{p.seconds}; break;
                case Kind::Real: co_await WaitRealSeconds{p.seconds}; break;
                case Kind::Until: co_await WaitUntil{[this, f = p.flag] { return flags[f]; }}; break;
                case Kind::For: co_await WaitFor{handles[size_t(p.target)]}; break;
            }
            log.push_back(std::to_string(serial) + ":" + std::to_string(step) + "@" + std::to_string(Time::Frame()));
        }
    }
};
}  // namespace

TEST(CoroutineOrder, RandomWaitsResumeAsAWalkOverEverySequenceInStartOrder) {
    static const float kScales[] = {1, 1, 0, 0.5f, 2, 1.37f};
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Scene scene;
        Randomly& real = scene.CreateObject("random").AddComponent<Randomly>();
        real.seed = seed;
        Model model;
        model.seed = seed;
        scene.Tick(kDt);
        for (int i = 0; i < 40; ++i) {
            real.Start();
            model.Start();
        }
        ASSERT_EQ(real.log, model.log);
        for (int frame = 0; frame < 240; ++frame) {
            Time::SetScale(kScales[Mix(seed * 1000 + uint64_t(frame)) % 6]);
            scene.Tick(kDt);
            if (Randomly::StartsInUpdate()) model.Start();
            model.Phase();  // Time now reads as it did in the frame's coroutine phase
            ASSERT_EQ(real.log, model.log) << "frame " << Time::Frame() << FirstDifference(real.log, model.log);
        }
        EXPECT_GT(model.log.size(), 2000u) << "the walk had too little to do";
        size_t running = 0;
        for (size_t s = 0; s < model.seqs.size(); ++s) running += model.Running(int(s)) ? 1 : 0;
        for (const Coroutine& c : real.handles) EXPECT_EQ(c.IsRunning(), model.Running(int(&c - real.handles.data())));
        EXPECT_EQ(scene.Coroutines().RunningCount(), running);
        Time::SetScale(1);
    }
}
