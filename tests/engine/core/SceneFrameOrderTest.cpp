// The scene visits only the components that take part in a phase, but in registration order, with the
// same-frame and next-frame rules a walk over every component gives.
#include <gtest/gtest.h>

#include <functional>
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
