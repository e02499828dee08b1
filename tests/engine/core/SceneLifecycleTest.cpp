/*
 * Takes real scenes through creation, activation, ticks, re-parenting and destruction, and checks
 * what their components, objects and systems report. Recorder components add labelled events to
 * one global list, which the fixture empties before each test, so the exact order of callbacks can
 * be compared. Other tests use small components and systems that report through references or
 * pointers to the test's own variables. Destroying disables a component at once but removes it
 * later, so tests flush the scene before they look for the removal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
std::vector<std::string> g_events;

class Recorder : public Component {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    void OnCreate() override { g_events.push_back(label_ + ":create"); }
    void OnEnable() override { g_events.push_back(label_ + ":enable"); }
    void OnStart() override { g_events.push_back(label_ + ":start"); }
    void OnUpdate() override { g_events.push_back(label_ + ":update"); }
    void OnDisable() override { g_events.push_back(label_ + ":disable"); }
    void OnDestroy() override { g_events.push_back(label_ + ":destroy"); }
    void OnAppPause(bool paused) override { g_events.push_back(label_ + (paused ? ":pause" : ":resume")); }

private:
    std::string label_;
};

class SceneLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    Scene scene;
};
}  // namespace

TEST_F(SceneLifecycleTest, CallbacksRunInOrderCreateEnableStartUpdate) {
    SceneObject& o = scene.CreateObject("a");
    o.AddComponent<Recorder>("a");
    scene.Tick(1.0f / 60);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:update"}));
}

TEST_F(SceneLifecycleTest, InactiveObjectDefersCreateUntilActivatedAndStartRunsOnce) {
    SceneObject& o = scene.CreateObject("a", nullptr, false);
    o.AddComponent<Recorder>("a");
    scene.Tick(0.016f);
    // Adding a component to an inactive object runs none of its callbacks, not even create.
    EXPECT_TRUE(g_events.empty());
    o.SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:create", "a:enable"}));
    scene.Tick(0.016f);
    // Switching off and on repeats disable and enable, while create and start stay with the first
    // activation.
    o.SetActive(false);
    o.SetActive(true);
    scene.Tick(0.016f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:disable",
                                                  "a:enable", "a:update"}));
}

TEST_F(SceneLifecycleTest, DeactivatingParentDisablesChildrenAndChildUnderInactiveParentIsInactive) {
    SceneObject& parent = scene.CreateObject("p");
    SceneObject& child = scene.CreateObject("c", &parent);
    parent.AddComponent<Recorder>("p");
    child.AddComponent<Recorder>("c");
    // Drops the create and enable events from adding the components, leaving only what the
    // switches cause.
    g_events.clear();
    parent.SetActive(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p:disable", "c:disable"}));
    // The parent's switch leaves the child's own flag alone; only the answer that includes the
    // ancestors changes.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    g_events.clear();
    // Switched off under an inactive parent, the child must stay off when the parent returns, so
    // only p is enabled.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p:enable"}));
    child.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
}

TEST_F(SceneLifecycleTest, DisabledComponentGetsNoUpdateButKeepsItsObjectActive) {
    SceneObject& o = scene.CreateObject("a");
    auto& r = o.AddComponent<Recorder>("a");
    g_events.clear();
    // Disabled before its first tick, the component gets neither start nor update.
    r.SetEnabled(false);
    scene.Tick(0.016f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:disable"}));
    EXPECT_TRUE(o.ActiveInHierarchy());
}

TEST_F(SceneLifecycleTest, DestroyIsDeferredToEndOfFrameAndCallsDisableThenDestroy) {
    SceneObject& o = scene.CreateObject("gone");
    o.AddComponent<Recorder>("g");
    scene.Tick(0.016f);
    g_events.clear();
    // The disable callback runs inside this call and Find stops returning the object, but the
    // destroy callback waits for the flush.
    scene.Destroy(o);
    EXPECT_EQ(g_events, (std::vector<std::string>{"g:disable"}));
    EXPECT_EQ(scene.Find("gone"), nullptr);
    scene.FlushDestroyed();
    EXPECT_EQ(g_events, (std::vector<std::string>{"g:disable", "g:destroy"}));
    EXPECT_EQ(scene.FindAny("gone"), nullptr);
}

namespace {
// A part another object points at, as a HUD label is for its controller.
class Part : public Component {
public:
    // The flag is written by the constructor and the destructor, so it tells whether the part
    // exists at that moment. It must outlive the scene.
    explicit Part(bool& alive) : alive_(alive) { alive_ = true; }
    ~Part() override { alive_ = false; }

private:
    bool& alive_;
};

// Hides its part when disabled: the part must still exist then.
class Holder : public Component {
public:
    // Keeps a reference instead of a copy, so OnDisable reads the flag as it is during teardown.
    Holder(const bool& partAlive, std::vector<bool>& seen) : partAlive_(partAlive), seen_(seen) {}
    void OnDisable() override { seen_.push_back(partAlive_); }

private:
    const bool& partAlive_;
    std::vector<bool>& seen_;
};
}  // namespace

TEST(SceneTeardown, EveryComponentIsDisabledWhileTheObjectsItPointsAtStillExist) {
    // Both variables stand outside the inner block because components still write to them while
    // the scene is being destroyed.
    bool partAlive = false;
    std::vector<bool> seen;
    {
        Scene scene;
        // The holder comes first, so the objects made after it go before it.
        scene.CreateObject("holder").AddComponent<Holder>(partAlive, seen);
        SceneObject& nested = scene.CreateObject("panel");
        scene.CreateObject("label", &nested).AddComponent<Part>(partAlive);
        scene.Tick(0.016f);
    }
    // A single true means the holder was disabled exactly once, and before the part was freed.
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_FALSE(partAlive);
}

TEST_F(SceneLifecycleTest, PauseAndResumeReachEveryComponentAndStopTheClock) {
    scene.CreateObject("a").AddComponent<Recorder>("a");
    scene.Tick(0.016f);
    g_events.clear();
    int64_t frame = Time::Frame();
    scene.SetPaused(true);
    // A tick while paused must neither advance the frame count nor add an update event between
    // pause and resume.
    scene.Tick(0.016f);
    EXPECT_EQ(Time::Frame(), frame);
    scene.SetPaused(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:pause", "a:resume"}));
}

TEST(SceneFind, FindsActiveObjectsByNameAndChildrenByPath) {
    Scene scene;
    SceneObject& cats = scene.CreateObject("[Cat]");
    SceneObject& cat = scene.CreateObject("Cat", &cats);
    scene.CreateObject("Body", &cat);
    SceneObject& hidden = scene.CreateObject("SDKManager", nullptr, false);
    EXPECT_EQ(scene.Find("[Cat]"), &cats);
    EXPECT_EQ(scene.Find("SDKManager"), nullptr);
    EXPECT_EQ(scene.FindAny("SDKManager"), &hidden);
    EXPECT_EQ(cats.FindChild("Cat/Body")->Name(), "Body");
    EXPECT_EQ(cats.FindChild("Cat/Nope"), nullptr);
    // Paths start below the object asked, so "Cat/Body" leaves out "[Cat]" itself. From Body, one
    // step up is Cat and two steps are cats.
    EXPECT_EQ(cats.FindChild("Cat/Body")->Ancestor(2), &cats);
}

TEST(Transform, WorldPositionFollowsParentRotationAndScale) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("p");
    SceneObject& child = scene.CreateObject("c", &parent);
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(90);
    parent.SetLocalScale(2);
    // Scale comes first, then rotation, then the parent's position: (1, 0) becomes (2, 0), then
    // (0, 2), and ends at (10, 2).
    child.SetLocalPosition({1, 0, 0});
    Vec3 w = child.Position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // The way back: (12, 0) less the parent's (10, 0) is (2, 0), turned by -90 degrees it is (0,
    // -2), and halved it is (0, -1).
    child.SetPosition({12, 0, 0});
    EXPECT_NEAR(child.LocalPosition().x, 0, 1e-5);
    EXPECT_NEAR(child.LocalPosition().y, -1, 1e-5);
    EXPECT_FLOAT_EQ(child.Rotation(), 90);
    // Without a second argument the world position is kept, so x stays 12 instead of becoming the
    // local 0.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.Position().x, 12, 1e-5);
}

// World positions are kept between changes; every change up the chain must show in the next read.
TEST(Transform, KeptWorldPositionsFollowEveryChangeUpTheChain) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    SceneObject& mid = scene.CreateObject("mid", &root);
    SceneObject& leaf = scene.CreateObject("leaf", &mid);
    leaf.SetLocalPosition({1, 0, 0});
    // The changes build on one another, so their order matters. They touch each level of the chain
    // and re-parent the leaf both with and without keeping its world position.
    const std::vector<std::function<void()>> changes = {
        [&] { root.SetLocalPosition({5, 0, 0}); },
        [&] { root.SetLocalRotation(90); },
        [&] { mid.SetLocalScale(3); },
        [&] { mid.SetLocalPosition({0, 2, 0}); },
        [&] { root.SetLocalEulerAngles({0, 0, 45}); },
        [&] { leaf.SetLocalPosition({0, 1, 0}); },
        [&] { leaf.SetParent(&root, false); },
        [&] { leaf.SetParent(&mid, true); },
        [&] { mid.SetPosition({-4, 4, 0}); },
    };
    for (const auto& change : changes) {
        // Reading before the change makes sure a kept position exists that could go stale.
        Vec3 before = leaf.Position();
        EXPECT_EQ(leaf.Position(), before);  // a second read answers the same
        change();
        Vec3 now = leaf.Position();
        Vec3 fresh = leaf.Parent()->TransformPoint(leaf.LocalPosition());  // a walk of the chain
        EXPECT_EQ(now, fresh);
    }
    // The leaf is under mid and root again here, so scaling root must change its stamp although
    // nothing on the leaf itself was set.
    uint64_t stamp = leaf.TransformStamp();
    root.SetLocalPosition(root.LocalPosition());  // no change, same stamp
    EXPECT_EQ(leaf.TransformStamp(), stamp);
    root.SetLocalScale(2);
    EXPECT_NE(leaf.TransformStamp(), stamp);
}

namespace {
class Manager : public Component, public SceneSingleton<Manager> {
public:
    void OnCreate() override {
        if (!Claim(this)) return;
    }
    void OnDestroy() override { Release(this); }
};
}  // namespace

TEST(SceneSingletonRule, SecondInstanceDestroysItselfAndFirstStays) {
    Manager* first = nullptr;
    {
        Scene scene;
        first = &scene.CreateObject("m1").AddComponent<Manager>();
        auto& second = scene.CreateObject("m2").AddComponent<Manager>();
        EXPECT_EQ(Manager::Instance(), first);
        EXPECT_TRUE(second.IsDestroyed());
        scene.FlushDestroyed();
        // Only the rejected component goes; its object m2 stays in the scene.
        EXPECT_EQ(scene.Find("m2")->GetComponent<Manager>(), nullptr);
    }
    // The instance pointer is static and outlives the scene, so Release must clear it during
    // teardown.
    EXPECT_EQ(Manager::Instance(), nullptr);
}

namespace {
class Latest : public Component, public SceneSingleton<Latest> {
public:
    void OnCreate() override { Take(this); }
    void OnDestroy() override { Release(this); }
};
}  // namespace

TEST(SceneSingletonRule, TakeKeepsTheLatestInstanceAndDestroysNothing) {
    Scene scene;
    auto& first = scene.CreateObject("l1").AddComponent<Latest>();
    auto& second = scene.CreateObject("l2").AddComponent<Latest>();
    EXPECT_EQ(Latest::Instance(), &second);
    EXPECT_FALSE(first.IsDestroyed());
    // The first instance calls Release too when it is freed, which must not clear the pointer now
    // held by the second.
    scene.Destroy(first);
    scene.FlushDestroyed();
    EXPECT_EQ(Latest::Instance(), &second);
    scene.Destroy(second);
    scene.FlushDestroyed();
    EXPECT_EQ(Latest::Instance(), nullptr);
}

namespace {
class Counting : public SceneSystem {
public:
    int* calls;
    explicit Counting(int* c) : calls(c) {}
    void OnPhase(FramePhase) override { ++*calls; }
};
// Adds many more systems the first time it runs, as systems created on first use do.
class Spawning : public SceneSystem {
public:
    Scene* scene;
    int* calls;
    bool done = false;
    Spawning(Scene* s, int* c) : scene(s), calls(c) {}
    void OnPhase(FramePhase) override {
        if (done) return;
        // Set before the systems are added, so later phases add no more. A batch of 64 is large
        // enough to make a growing array move while the scene is going through it.
        done = true;
        for (int i = 0; i < 64; ++i) scene->AddSystem<Counting>(calls);
    }
};
}  // namespace

TEST(SceneSystems, ASystemAddedDuringAPhaseIsSafeAndRunsFromThen) {
    Scene scene;
    int calls = 0;
    scene.AddSystem<Spawning>(&scene, &calls);
    scene.Tick(0.016f);
    EXPECT_GT(calls, 0);
    // The first tick's total depends on how many phases were left when the systems joined, so the
    // exact count is taken over the next full tick: 64 * 4 = 256.
    int before = calls;
    scene.Tick(0.016f);
    EXPECT_EQ(calls - before, 64 * 4);  // every added system in each of the four phases
}

namespace {
// Checks, whenever it is called and whenever asked, that its own answer to "active and enabled" is the one
// its object's state gives.
class ActiveProbe : public Component {
public:
    std::vector<std::string>* faults = nullptr;
    std::function<void()> onEnable;
    // Works out the answer from the component's switch, its destroyed state and its object's
    // activity, and records a fault if IsActiveAndEnabled differs. It is called within callbacks
    // as well, where the tree may be only partly switched.
    void Check(const char* when) {
        const bool expected = Enabled() && !IsDestroyed() && Object().ActiveInHierarchy();
        if (IsActiveAndEnabled() == expected) return;
        std::string fault = Object().Name();
        fault.append(" at ").append(when);
        faults->push_back(fault);
    }
    void OnEnable() override {
        Check("enable");
        if (onEnable) onEnable();
    }
    void OnDisable() override { Check("disable"); }
    void OnUpdate() override { Check("update"); }
};
}  // namespace

TEST(SceneActivity, AComponentsActiveAnswerFollowsItsObjectThroughEveryChangeOfTheTree) {
    Scene scene;
    std::vector<std::string> faults;
    std::vector<SceneObject*> objects;
    std::vector<ActiveProbe*> probes;
    std::mt19937 random(7);
    auto pick = [&](size_t n) { return size_t(random() % n); };
    for (int i = 0; i < 24; ++i) {
        // The first three objects are roots and the rest hang from a random earlier one, which
        // gives trees of varying depth. About a quarter start inactive.
        SceneObject* parent = i < 3 ? nullptr : objects[pick(objects.size())];
        SceneObject& o = scene.CreateObject(std::to_string(i), parent, pick(4) != 0);
        objects.push_back(&o);
        for (int k = 0; k < 2; ++k) {
            ActiveProbe& p = o.AddComponent<ActiveProbe>();
            p.faults = &faults;
            // With two probes per object, probes[5] is the second on object 2 and probes[12] the
            // first on object 6, followed there by probes[13].
            probes.push_back(&p);
        }
    }
    // A callback that switches another object while the first one is still being switched on.
    probes[5]->onEnable = [&] { objects[pick(objects.size())]->SetActive(pick(2) == 0); };
    // One that switches its own object off as it is switched on: the object's later components are not.
    probes[12]->onEnable = [&] {
        if (pick(3) == 0) probes[12]->Object().SetActive(false);
    };
    for (int step = 0; step < 600; ++step) {
        SceneObject& o = *objects[pick(objects.size())];
        switch (pick(4)) {
            case 0: o.SetActive(!o.ActiveSelf()); break;
            case 1: {
                SceneObject* to = objects[pick(objects.size())];
                // Moving an object under itself or one of its descendants would close a loop in
                // the tree, so such picks are passed over. One move in five makes the object a
                // root.
                if (to != &o && !to->IsDescendantOf(o)) o.SetParent(pick(5) == 0 ? nullptr : to);
                break;
            }
            case 2: {
                ActiveProbe& p = *probes[pick(probes.size())];
                p.SetEnabled(!p.Enabled());
                break;
            }
            default: scene.Tick(1.0f / 60); break;
        }
        // All the probes are asked, not just those on the changed object, since one switch or move
        // reaches every descendant.
        for (ActiveProbe* p : probes) p->Check("a step");
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.size() << " wrong answers, first: " << faults.front();
}
