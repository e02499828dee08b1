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

using namespace engine;

namespace {
std::vector<std::string> g_log;

class Updating : public Component {
public:
    explicit Updating(std::string name) : name_(std::move(name)) {}
    std::function<void()> onUpdate;
    void OnUpdate() override {
        g_log.push_back(name_);
        if (onUpdate) onUpdate();
    }

private:
    std::string name_;
};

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
    Frame();
    early.SetEnabled(false);
    late.SetEnabled(false);
    bool once = true;
    trigger.onUpdate = [&] {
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
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"late:start", "u", "late:late", "u", "late:late"}));
    EXPECT_EQ(scene.ComponentCount(), 3u);
}

TEST_F(FrameOrderTest, ComponentsDestroyedWhileWaitingToJoinAreNeverVisited) {
    Updating& a = Add("a");
    Frame();
    SceneObject& pooled = scene.CreateObject("pooled", nullptr, false);
    Updating& b = Add("b", &pooled);
    bool once = true;
    a.onUpdate = [&] {
        if (!std::exchange(once, false)) return;
        pooled.SetActive(true);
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
// phase began. Every visit makes random changes to the scene, as gameplay does.
struct WalkModel : SceneSystem {
    struct Slot {
        Component* component = nullptr;  // nullptr once freed
        bool late = false;               // overrides the late update
        bool started = false;
    };
    std::vector<Slot> slots;           // registration order
    std::vector<SceneObject*> objects;
    size_t limit = 0, cursor = 0;     // the phase's registration limit and the last visited place + 1
    int phase = -1;                   // 0 update, 1 late update
    std::vector<std::string> faults;
    size_t visits = 0;
    std::mt19937 random{12345};
    Scene* scene = nullptr;

    bool TakesPart(size_t i) const {
        const Slot& s = slots[i];
        return s.component && s.component->IsActiveAndEnabled() && (phase == 0 || (s.late && s.started));
    }
    void Passed(size_t upTo, const char* when) {
        for (size_t j = cursor; j < std::min(upTo, limit); ++j)
            if (TakesPart(j)) faults.push_back("skipped " + std::to_string(j) + " " + when);
    }
    void Begin(int p) {
        phase = p;
        limit = slots.size();
        cursor = 0;
    }
    void End() {
        if (phase >= 0) Passed(limit, "at the end");
        phase = -1;
    }
    void OnPhase(FramePhase p) override {
        if (p == FramePhase::Input) Begin(0);
        if (p == FramePhase::Physics) {
            End();
            Begin(1);
        }
        if (p == FramePhase::Tweens) End();
    }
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
    void OnStart() override { model_.slots[index_].started = true; }
    void OnUpdate() override { model_.Visit(index_, 0); }

protected:
    WalkModel& model_;
    size_t index_;
};

class LateWalker : public Walker {
public:
    using Walker::Walker;
    void OnLateUpdate() override { model_.Visit(index_, 1); }
};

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

void WalkModel::Add(SceneObject& on, bool late) {
    size_t index = slots.size();
    slots.push_back({nullptr, late});
    Walker& w = late ? on.AddComponent<LateWalker>(*this, index) : on.AddComponent<Walker>(*this, index);
    slots[index].component = &w;
}

void WalkModel::Act() {
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    auto anyComponent = [&]() -> Component* {
        const Slot& s = slots[pick(slots.size())];
        return s.component;
    };
    switch (pick(12)) {
        case 0: case 1: case 2:
            if (Component* c = anyComponent(); c && !c->IsDestroyed()) c->SetEnabled(!c->Enabled());
            break;
        case 3: case 4: case 5: {
            SceneObject* o = objects[pick(objects.size())];
            o->SetActive(!o->ActiveSelf());
            break;
        }
        case 6:
            if (slots.size() < 400) Add(*objects[pick(objects.size())], pick(2) == 0);
            break;
        case 7:
            if (Component* c = anyComponent(); c && pick(3) == 0) scene->Destroy(*c);
            break;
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
        SceneObject* parent = i % 5 == 0 ? nullptr : model.objects[static_cast<size_t>(i / 5 * 5)];
        SceneObject& o = scene.CreateObject(std::to_string(i), parent, i % 7 != 3);
        model.objects.push_back(&o);
        for (int k = 0; k < 1 + i % 3; ++k) model.Add(o, (i + k) % 2 == 0);
    }
    for (int frame = 0; frame < 120; ++frame) scene.Tick(1.0f / 60);
    EXPECT_GT(model.visits, 2000u);
    ASSERT_TRUE(model.faults.empty()) << model.faults.size() << " faults, first: " << model.faults.front();
}
