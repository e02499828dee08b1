// The scene visits only the components that take part in a phase, but in registration order, with the
// same-frame and next-frame rules a walk over every component gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Global so that components can write to it without knowing the test; it outlives each scene,
// which is why the fixture empties it.
std::vector<std::string> g_log;

class Updating : public Component {
public:
    explicit Updating(std::string name) : name_(std::move(name)) {}
    // Runs after the name is logged, so a test can change the scene in the middle of the update
    // phase.
    std::function<void()> onUpdate;
    void OnUpdate() override {
        g_log.push_back(name_);
        if (onUpdate) onUpdate();
    }

private:
    std::string name_;
};

// Has no OnUpdate of its own, so the log shows when OnStart runs for a component that only wants
// the late update.
class LateOnly : public Component {
public:
    void OnStart() override { g_log.push_back("late:start"); }
    void OnLateUpdate() override { g_log.push_back("late:late"); }
};

class Quiet : public Component {};

class FrameOrderTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    void Frame() { scene.Tick(1.0f / 60); }
    // Without an object given, each component gets a new root object of the same name. The order
    // of the calls is the registration order that the tests expect.
    Updating& Add(const std::string& name, SceneObject* on = nullptr) {
        SceneObject& o = on ? *on : scene.CreateObject(name);
        return o.AddComponent<Updating>(name);
    }
    Scene scene;
};
}  // namespace

TEST_F(FrameOrderTest, ComponentsComingBackKeepTheirRegistrationPlace) {
    Updating& a = Add("a");
    Updating& b = Add("b");
    Add("c");
    Frame();
    // The two leave in different ways, b by its own switch and a through its object, while c
    // stays. If returning components were put at the end, the last frame would log c, a, b.
    b.SetEnabled(false);
    a.Object().SetActive(false);
    Frame();
    a.Object().SetActive(true);  // as a pooled object comes back
    b.SetEnabled(true);
    g_log.clear();
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(FrameOrderTest, SameFrameForLaterComponentsNextFrameForEarlierAndNewOnes) {
    Updating& early = Add("early");
    Updating& trigger = Add("trigger");
    Updating& late = Add("late");
    // Starts all three and gives them their places, so the next frame shows only the effect of the
    // switches.
    Frame();
    early.SetEnabled(false);
    late.SetEnabled(false);
    bool once = true;
    trigger.onUpdate = [&] {
        // Without this guard the second measured frame would register another "new" component.
        if (!std::exchange(once, false)) return;
        early.SetEnabled(true);   // already passed: next frame
        late.SetEnabled(true);    // still ahead: this frame
        Add("new");               // registered meanwhile: next frame
    };
    g_log.clear();
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"trigger", "late"}));
    g_log.clear();
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"early", "trigger", "late", "new"}));
}

TEST_F(FrameOrderTest, AComponentSwitchedOffAndOnWithinTheFrameRunsOnceInItsPlace) {
    Updating& first = Add("first");
    Updating& second = Add("second");
    Add("third");
    Frame();
    first.onUpdate = [&] {
        // Leaves and returns twice before its turn comes. A scene that queued each return would
        // log "second" more than once or out of place.
        second.Object().SetActive(false);
        second.Object().SetActive(true);
        second.Object().SetActive(false);
        second.Object().SetActive(true);
    };
    g_log.clear();
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(FrameOrderTest, LateOnlyComponentsStartInTheUpdatePhaseAndQuietOnesCostNothingLater) {
    SceneObject& o = scene.CreateObject("o");
    o.AddComponent<Quiet>();
    o.AddComponent<LateOnly>();
    Add("u");
    Frame();
    // The first frame logs the start before "u", in registration order, and the late update after
    // it. The second frame repeats both updates without the start.
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"late:start", "u", "late:late", "u", "late:late"}));
    EXPECT_EQ(scene.ComponentCount(), 3u);
}

TEST_F(FrameOrderTest, ComponentsDestroyedWhileWaitingToJoinAreNeverVisited) {
    Updating& a = Add("a");
    Frame();
    // Created inactive, so b does not take part in frames until the callback below switches its
    // object on.
    SceneObject& pooled = scene.CreateObject("pooled", nullptr, false);
    Updating& b = Add("b", &pooled);
    bool once = true;
    a.onUpdate = [&] {
        if (!std::exchange(once, false)) return;
        pooled.SetActive(true);
        // Destroys b in the same callback that made it eligible, while it is still due to join the
        // updates. Its name must not appear in the log in this frame or a later one.
        scene.Destroy(b);
    };
    Frame();
    pooled.SetActive(false);
    pooled.SetActive(true);  // joins again after its destroyed component was freed
    g_log.clear();
    Frame();
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(scene.ComponentCount(), 1u);
}

TEST_F(FrameOrderTest, ManyObjectsComingAndGoingStayInOrder) {
    std::vector<Updating*> all;
    for (int i = 0; i < 200; ++i) all.push_back(&Add(std::to_string(i)));
    Frame();
    for (int round = 0; round < 5; ++round) {
        // The rounds begin at 0, 1, 2, 0 and 1, so every object leaves and returns at least once.
        // Each batch misses one frame and is switched on again before the next batch leaves.
        for (int i = round % 3; i < 200; i += 3) all[static_cast<size_t>(i)]->Object().SetActive(false);
        Frame();
        for (int i = round % 3; i < 200; i += 3) all[static_cast<size_t>(i)]->Object().SetActive(true);
    }
    g_log.clear();
    Frame();
    ASSERT_EQ(g_log.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(g_log[static_cast<size_t>(i)], std::to_string(i));
}

namespace {
// Checks each phase against a walk over every registered component in registration order: a component
// is visited when the walk reaches it and it takes part then, and only if it was registered before the
// phase began. Every visit makes random changes to the scene, as gameplay does, resting and waking
// components too (at once or at a frame to come).
struct WalkModel : SceneSystem {
    // A slot's index is its component's registration place. Slots are kept after their component
    // is freed, because every Walker holds its index and the later places must not shift.
    struct Slot {
        Component* component = nullptr;  // nullptr once freed
        bool late = false;               // overrides the late update
        bool started = false;
        bool resting = false;
        int64_t wakeFrame = 0;           // resting until the update of this frame
    };
    std::vector<Slot> slots;           // registration order
    std::vector<SceneObject*> objects;
    size_t limit = 0, cursor = 0;     // the phase's registration limit and the last visited place + 1
    int phase = -1;                   // 0 update, 1 late update
    std::vector<std::string> faults;
    size_t visits = 0;
    // The fixed seed makes a failing run repeat with the same changes, as long as the scene makes
    // its visits in the same order.
    std::mt19937 random{12345};
    Scene* scene = nullptr;

    // An update visit does not need an earlier start, since a component starts in that phase. A
    // late visit needs both the override and a start that has already happened.
    bool TakesPart(size_t i) const {
        const Slot& s = slots[i];
        return s.component && s.component->IsActiveAndEnabled() && !s.resting && (phase == 0 || (s.late && s.started));
    }
    // Reports places between the last visit and this one that take part but were not visited. With
    // the cursor at 3 and a visit to 6, it tests 3, 4 and 5. Places from the limit on were
    // registered during the phase and are not due.
    void Passed(size_t upTo, const char* when) {
        for (size_t j = cursor; j < std::min(upTo, limit); ++j)
            if (TakesPart(j)) faults.push_back("skipped " + std::to_string(j) + " " + when);
    }
    // Timed rests end only as the update phase begins, so a component due this frame can also take
    // part in its late phase. The limit is taken here, before any visit can register more
    // components.
    void Begin(int p) {
        if (p == 0)
            for (Slot& s : slots)
                if (s.wakeFrame == Time::Frame()) s.resting = false, s.wakeFrame = 0;
        phase = p;
        limit = slots.size();
        cursor = 0;
    }
    void End() {
        if (phase >= 0) Passed(limit, "at the end");
        // With no phase open, a visit that comes now counts as a fault, and Act expects every
        // update to have passed.
        phase = -1;
    }
    // Updates must fall between the Input and Physics phases, and late updates between Physics and
    // Tweens. Each End looks for places skipped since the last visit before the next Begin resets
    // the cursor.
    void OnPhase(FramePhase p) override {
        if (p == FramePhase::Input) Begin(0);
        if (p == FramePhase::Physics) {
            End();
            Begin(1);
        }
        if (p == FramePhase::Tweens) End();
    }
    // Leaves an empty slot instead of erasing it, so the random picks in Act must check for null.
    void OnComponentDestroyed(Component& c) override {
        for (Slot& s : slots)
            if (s.component == &c) s.component = nullptr;
    }
    void Visit(size_t index, int p);
    void Act();
    void Add(SceneObject& on, bool late);
};

class Walker : public Component {
public:
    Walker(WalkModel& model, size_t index) : model_(model), index_(index) {}
    // This and the two other wrappers let the model use the component's resting functions from
    // outside.
    void Rest(bool resting) { SetResting(resting); }
    bool Passed() const { return UpdatePassed(); }
    void RestUntil(int64_t frame) { RestUntilFrame(frame); }
    // The model learns of the start from the callback itself; until then TakesPart rejects the
    // component in the late phase.
    void OnStart() override { model_.slots[index_].started = true; }
    void OnUpdate() override { model_.Visit(index_, 0); }

protected:
    WalkModel& model_;
    size_t index_;
};

// Inherits OnUpdate as well, so it is expected in both phases.
class LateWalker : public Walker {
public:
    using Walker::Walker;
    void OnLateUpdate() override { model_.Visit(index_, 1); }
};

// All checks come before Act, while the scene is still as the walk found it. The cursor also moves
// first, so Act counts this component as passed: after a visit to 4 it is 5, covering places 0 to
// 4. The max keeps it from going back after a visit out of order, which would cause false reports
// later.
void WalkModel::Visit(size_t index, int p) {
    ++visits;
    if (p != phase) faults.push_back("visited " + std::to_string(index) + " outside its phase");
    if (index >= limit) faults.push_back("visited " + std::to_string(index) + " registered during the phase");
    if (index < cursor) faults.push_back("visited " + std::to_string(index) + " out of order");
    Passed(index, "before a visit");
    if (!TakesPart(index)) faults.push_back("visited " + std::to_string(index) + " not taking part");
    cursor = std::max(cursor, index + 1);
    Act();
}

// The walker needs its index when it is constructed, so the slot is made first and its pointer
// filled in afterwards. Every component must be added through here, or the slots would no longer
// match the scene's registration order.
void WalkModel::Add(SceneObject& on, bool late) {
    size_t index = slots.size();
    slots.push_back({nullptr, late});
    Walker& w = late ? on.AddComponent<LateWalker>(*this, index) : on.AddComponent<Walker>(*this, index);
    slots[index].component = &w;
}

void WalkModel::Act() {
    // The count must be above zero, so objects and slots have to exist before the first Act.
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    auto anyComponent = [&]() -> Component* {
        const Slot& s = slots[pick(slots.size())];
        return s.component;
    };
    // Of the fifteen equally likely numbers, three toggle a component, three toggle an object,
    // three change resting, and one each goes to adding, destroying and asking about the update.
    // The last three, 12 to 14, change nothing.
    switch (pick(15)) {
        case 0: case 1: case 2:
            if (Component* c = anyComponent(); c && !c->IsDestroyed()) c->SetEnabled(!c->Enabled());
            break;
        case 3: case 4: case 5: {
            SceneObject* o = objects[pick(objects.size())];
            o->SetActive(!o->ActiveSelf());
            break;
        }
        case 6:
            // The limit bounds the run, as each new component brings more visits and each visit
            // more changes.
            if (slots.size() < 400) Add(*objects[pick(objects.size())], pick(2) == 0);
            break;
        case 7:
            if (Component* c = anyComponent(); c && pick(3) == 0) scene->Destroy(*c);
            break;
        case 8: case 9: case 10: {
            Slot& s = slots[pick(slots.size())];
            if (!s.component) break;
            auto& w = static_cast<Walker&>(*s.component);
            if (size_t how = pick(6); how < 3) {  // rest now and then, wake more often: most stay awake
                s.resting = how == 0;
                w.Rest(s.resting);
            } else {
                // An offset of 0 names the current frame, which the model counts as awake at once.
                // Offsets 1 to 4 rest the component until the update of that frame.
                int64_t frame = Time::Frame() + static_cast<int64_t>(pick(5));
                s.resting = frame > Time::Frame();
                w.RestUntil(frame);
                if (s.resting) {
                    s.wakeFrame = frame;
                    break;
                }
            }
            // Reached by an open-ended rest and by every wake. It drops an earlier wake frame,
            // which would otherwise make Begin end the new rest too soon.
            s.wakeFrame = 0;
            break;
        }
        case 11: {
            size_t j = pick(slots.size());
            // During the update phase only places before the cursor have passed, the one being
            // visited included. In the late phase and between frames all of them have.
            bool expected = phase != 0 || j < cursor;
            if (slots[j].component && static_cast<Walker&>(*slots[j].component).Passed() != expected)
                faults.push_back("update of " + std::to_string(j) + " wrongly " + (expected ? "not passed" : "passed"));
            break;
        }
        default:
            break;
    }
}
}  // namespace

TEST(FrameOrderWalk, EveryPhaseVisitsWhatAWalkOverAllComponentsWouldWhileTheSceneChanges) {
    Scene scene;
    WalkModel& model = scene.AddSystem<WalkModel>();
    model.scene = &scene;
    for (int i = 0; i < 30; ++i) {
        // Objects stand in groups of five under the first of each, so 13 hangs from 10. Objects 3,
        // 10, 17 and 24 start inactive, and because 10 is a root, its whole group starts switched
        // off.
        SceneObject* parent = i % 5 == 0 ? nullptr : model.objects[static_cast<size_t>(i / 5 * 5)];
        SceneObject& o = scene.CreateObject(std::to_string(i), parent, i % 7 != 3);
        model.objects.push_back(&o);
        for (int k = 0; k < 1 + i % 3; ++k) model.Add(o, (i + k) % 2 == 0);
    }
    for (int frame = 0; frame < 120; ++frame) {
        for (int i = 0; i < 3; ++i) model.Act();  // changes from outside the frame (input, the network)
        scene.Tick(1.0f / 60);
    }
    // Guards against a pass in which hardly anything ran: 2000 visits over 120 frames is about 17
    // a frame.
    EXPECT_GT(model.visits, 2000u);
    ASSERT_TRUE(model.faults.empty()) << model.faults.size() << " faults, first: " << model.faults.front();
}

namespace {
// Keeps a clock of scaled time, added frame by frame.
class Clock : public Component {
public:
    float time = 0;
    void OnUpdate() override { time += Time::Delta(); }
};

// The same clock, resting for `nap` frames at a time and adding the skipped frames' deltas in order on
// waking; each time it runs it notes its clock beside the awake one's.
class NappingClock : public Component {
public:
    const Clock* awake = nullptr;
    int nap = 1;
    float time = 0;
    int64_t restedAt = 0;
    std::vector<std::pair<float, float>> seen;
    void OnUpdate() override {
        // Deltas are added one by one because float addition rounds at each step, and a single sum
        // could differ in the last bits. After a run in frame 10 and a nap of 7, the next run in
        // 17 adds frames 11 to 16, then its own. A restedAt of 0 means it has not run yet, so
        // nothing is caught up.
        for (int64_t f = restedAt + 1; restedAt != 0 && f < Time::Frame(); ++f) time += Time::DeltaOfFrame(f);
        time += Time::Delta();
        seen.emplace_back(time, awake->time);
        restedAt = Time::Frame();
        RestUntilFrame(Time::Frame() + nap);
    }
};
}  // namespace

TEST(RestingComponent, AClockThatNapsAndCatchesUpFrameByFrameReadsAsOneThatNeverRests) {
    static const float kScales[] = {1, 0.37f, 0, 2.5f, 1.1f, 0.9f};
    for (int nap : {1, 2, 7, 12, 255, 400}) {
        SCOPED_TRACE(nap);
        Scene scene;
        // Registered before the napping clock, so it has already added the current frame's delta
        // when the other compares.
        Clock& awake = scene.CreateObject("awake").AddComponent<Clock>();
        NappingClock& napping = scene.CreateObject("napping").AddComponent<NappingClock>();
        napping.awake = &awake;
        napping.nap = nap;
        for (int frame = 0; frame < 900; ++frame) {
            // The scales repeat every six frames and the steps every five, so their pairs repeat
            // only after thirty. The scale of 0 also covers frames in which the clock stands
            // still.
            Time::SetScale(kScales[frame % 6]);
            scene.Tick(1.0f / 61 + float(frame % 5) * 1e-4f);
        }
        Time::SetScale(1);
        // The first frame always runs, then one in every nap frames: for 7 that is 1 + 899 / 7 =
        // 129. A nap above kMaxRestFrames is cut to that length, and the catch-up must still be
        // exact.
        const int64_t expectedRuns = 1 + (900 - 1) / std::min<int64_t>(nap, Component::kMaxRestFrames);
        EXPECT_EQ(static_cast<int64_t>(napping.seen.size()), expectedRuns);
        for (auto [own, reference] : napping.seen) ASSERT_EQ(own, reference);  // the same float, bit for bit
    }
}

TEST(RestingComponent, TheDeltaHistoryCoversTheLastFramesOnly) {
    Scene scene;
    // The nth tick lasts n * 1e-4 seconds, so a returned delta tells which frame it came from.
    for (int frame = 0; frame < 300; ++frame) scene.Tick(float(frame + 1) * 1e-4f);
    const int64_t now = Time::Frame();
    // The history counts the current frame, so the oldest one kept is now - kDeltaHistory + 1. The
    // frame before that, a frame to come and a negative one all read as 0.
    const struct {
        int64_t frame;
        float expected;
    } cases[] = {
        {now, 300e-4f},
        {now - 1, 299e-4f},
        {now - Time::kDeltaHistory + 1, float(300 - Time::kDeltaHistory + 1) * 1e-4f},
        {now - Time::kDeltaHistory, 0},
        {now + 1, 0},
        {-5, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Time::DeltaOfFrame(c.frame), c.expected) << c.frame;
}
