// Off screen, a loop animator rests until its next view check and then adds the frame times it slept
// through. Its clock must be the one a step every frame keeps, however its frames go: varying frame
// times, a time scale, switched off and on before or after its own update, from a timed sequence, or its
// object deactivated.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighter/LoopAnimator.h"

namespace {

using engine::Vec3;

// Runs a step of the scenario every frame, before or after the animator's update.
class Driver : public engine::Component {
public:
    std::function<void(int)> step;
    void OnUpdate() override { step(frame_++); }

private:
    int frame_ = 0;
};

struct Scenario {
    const char* name;
    // Called every frame with the frame number, the animator and a scene to start timed sequences in.
    std::function<void(int, game::LoopAnimator&, Driver&)> before, after;
    std::function<float(int)> realSeconds;
    // Never switched off, it looks at the view every 12 updates from its 3rd (phase 0.3): coming on screen
    // before its 141st update, it moves again at its 147th, the 7th frame after.
    bool viewChecksOnTime = false;
};

// The animated object's position in each frame after the shown renderer comes on screen.
std::vector<Vec3> Play(const Scenario& s, bool offScreenFirst) {
    engine::Time::Reset();
    engine::Scene scene;
    engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>().orthographicSize = 5;
    engine::SceneObject& shown = scene.CreateObject("shown");
    auto& sprite = shown.AddComponent<engine::SpriteRenderer>();
    shown.SetLocalPosition(offScreenFirst ? Vec3{80, 0, 0} : Vec3{});
    engine::SceneObject& driverBefore = scene.CreateObject("before");
    Driver& early = driverBefore.AddComponent<Driver>();
    engine::SceneObject& fist = scene.CreateObject("fist", nullptr, false);
    fist.SetLocalPosition({0.5f, 0.25f, 0});
    auto& animator = fist.AddComponent<game::LoopAnimator>();
    animator.period = 0.45f;
    animator.phase = 0.3f;
    animator.amplitude = 0.09f;
    animator.shownBy = &sprite;
    fist.SetActive(true);
    engine::SceneObject& driverAfter = scene.CreateObject("after");
    Driver& late = driverAfter.AddComponent<Driver>();
    constexpr int kFrames = 140;
    early.step = [&](int frame) {
        if (s.before && frame < kFrames) s.before(frame, animator, early);
    };
    late.step = [&](int frame) {
        if (s.after && frame < kFrames) s.after(frame, animator, late);
    };
    for (int frame = 0; frame < kFrames; ++frame) scene.Tick(s.realSeconds(frame));
    if (!animator.Enabled() || !fist.ActiveSelf()) ADD_FAILURE() << "the scenario must end switched on";
    shown.SetLocalPosition({});
    std::vector<Vec3> seen;
    for (int frame = kFrames; frame < kFrames + 14; ++frame) {
        scene.Tick(s.realSeconds(frame));
        seen.push_back(fist.LocalPosition());
    }
    engine::Time::SetScale(1);
    return seen;
}

TEST(LoopAnimatorTest, OffScreenItsClockIsTheOneAStepEveryFrameKeeps) {
    auto steady = [](int) { return 1.0f / 60; };
    auto switchAt = [](std::vector<int> frames) {
        return [frames](int frame, game::LoopAnimator& a, Driver&) {
            for (int f : frames)
                if (f == frame) a.SetEnabled(!a.Enabled());
        };
    };
    const std::vector<Scenario> scenarios = {
        {"steady frames", nullptr, nullptr, steady, true},
        {"frame times that vary", nullptr, nullptr,
         [](int frame) {
             const float times[] = {1.0f / 60, 1.0f / 30, 0.001f, 0.05f, 1.0f / 144, 0.0f, 0.02f};
             return times[frame % 7];
         },
         true},
        {"a time scale that changes", nullptr,
         [](int frame, game::LoopAnimator&, Driver&) {
             if (frame % 9 == 4) engine::Time::SetScale(frame % 2 ? 0.5f : 1.5f);
         },
         steady, true},
        {"switched off and on before its update", switchAt({17, 29, 40, 41, 77, 78, 95, 120}), nullptr, steady},
        {"switched off and on after its update", nullptr, switchAt({18, 30, 44, 45, 79, 100, 101, 131}), steady},
        {"switched off from a timed sequence", nullptr,
         [](int frame, game::LoopAnimator& a, Driver& d) {
             if (frame % 23 == 5)
                 d.StartCoroutine([](game::LoopAnimator* animator) -> engine::Task {
                     animator->SetEnabled(false);
                     co_await engine::NextFrame();
                     co_await engine::NextFrame();
                     animator->SetEnabled(true);
                 }(&a));
         },
         steady},
        {"its object switched off and on", nullptr,
         [](int frame, game::LoopAnimator& a, Driver&) {
             if (frame % 31 == 7 || frame % 31 == 12) a.Object().SetActive(!a.Object().ActiveSelf());
         },
         steady},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        const std::vector<Vec3> watched = Play(s, false), resting = Play(s, true);
        // On screen it has moved every frame; off screen it starts moving at its next view check.
        EXPECT_NE(resting.back(), resting.front());
        EXPECT_EQ(resting.back(), watched.back());
        EXPECT_EQ(resting[resting.size() - 2], watched[watched.size() - 2]);
        if (s.viewChecksOnTime) {
            // Held where it last moved off screen until the check.
            for (size_t i = 1; i < 6; ++i) EXPECT_EQ(resting[i], resting[0]) << i;
            EXPECT_NE(resting[6], resting[5]);
        }
    }
}

}  // namespace
