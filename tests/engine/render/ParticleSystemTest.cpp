#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

ParticleSystem& Make(Scene& scene, bool playOnAwake = true) {
    SceneObject& o = scene.CreateObject("fx", nullptr, false);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = playOnAwake;
    ps.emissionRate = 30;
    ps.startLifetime = 0.5f;
    ps.lifetimeVariation = 0;
    o.SetActive(true);
    return ps;
}

std::vector<ParticleSystem::Particle> RunSeeded(uint64_t seed) {
    Random::Seed(seed);
    Scene scene;
    ParticleSystem& ps = Make(scene);
    for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60);
    return ps.Particles();
}

TEST(ParticleSystemTest, PlaysOnAwakeAndEmitsAtItsRate) {
    Scene scene;
    ParticleSystem& ps = Make(scene);
    EXPECT_TRUE(ps.IsPlaying());
    for (int i = 0; i < 6; ++i) scene.Tick(0.05f);  // 0.3 s at 30 per second, none dead yet
    EXPECT_EQ(ps.ParticleCount(), 9u);
}

TEST(ParticleSystemTest, SameSeedSameParticles) {
    auto a = RunSeeded(42), b = RunSeeded(42), c = RunSeeded(43);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    bool differs = a.size() != c.size();
    for (size_t i = 0; !differs && i < a.size(); ++i) differs = !(a[i].position == c[i].position);
    EXPECT_TRUE(differs);
}

TEST(ParticleSystemTest, StopLetsParticlesFinish) {
    Scene scene;
    ParticleSystem& ps = Make(scene);
    for (int i = 0; i < 10; ++i) scene.Tick(0.02f);
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    size_t alive = ps.ParticleCount();
    EXPECT_GT(alive, 0u);
    for (int i = 0; i < 40; ++i) scene.Tick(0.02f);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    ps.Play();
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0u);
}

TEST(ParticleSystemTest, OneShotEndsAfterItsDuration) {
    Scene scene;
    ParticleSystem& ps = Make(scene, false);
    ps.looping = false;
    ps.duration = 0.2f;
    ps.burstCount = 5;
    EXPECT_FALSE(ps.IsPlaying());
    ps.Play();
    EXPECT_EQ(ps.ParticleCount(), 5u);
    for (int i = 0; i < 60; ++i) scene.Tick(1.0f / 60);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 0u);
}

TEST(ParticleSystemTest, RingShapeEmitsOnTheRing) {
    Scene scene;
    ParticleSystem& ps = Make(scene, false);
    ps.shape = ParticleSystem::EmitShape::Ring;
    ps.shapeRadius = 2;
    ps.Emit(20);
    for (const auto& p : ps.Particles()) EXPECT_NEAR(p.position.Length(), 2.0f, 1e-4f);
}

// Particle motion is caught up only when looked at. Looking every frame or once at the end must give
// the same particles, bit for bit, whatever changes on the way (forces, drag, frame times, the object).
TEST(ParticleSystemTest, MotionLookedAtLateEqualsMotionLookedAtEveryFrame) {
    using Step = std::function<void(ParticleSystem&, SceneObject&, int)>;
    struct Case {
        const char* name;
        bool worldSpace;
        bool straightUp;  // speed 2 along +y, no forces
        Step step;
    };
    const std::vector<Case> cases = {
        {"steady", false, true,
         [](ParticleSystem& ps, SceneObject&, int) {
             // Straight up at a fixed speed: every particle stands at speed x age.
             ps.acceleration = {};
             ps.spreadAngle = 0;
             ps.speedVariation = 0;
         }},
        {"forces and drag change", false, false,
         [](ParticleSystem& ps, SceneObject&, int i) {
             ps.acceleration = {0.3f * float(i % 5), -1.5f};
             ps.drag = i % 3 == 0 ? 0.0f : 0.8f;
             ps.spinSpeed = 90;
         }},
        {"world space on a moving object, bursts", true, false,
         [](ParticleSystem& ps, SceneObject& o, int i) {
             o.SetLocalPosition({0.2f * float(i), 0, 0});
             o.SetLocalRotation(5.0f * float(i));
             if (i % 11 == 0) ps.Emit(4);
         }},
        {"capped: the dead make room for new ones", false, false,
         [](ParticleSystem& ps, SceneObject&, int i) {
             ps.maxParticles = 10;
             ps.lifetimeVariation = 0.5f;
             if (i % 13 == 0) ps.Emit(6);
         }},
        {"stopped and restarted", false, false,
         [](ParticleSystem& ps, SceneObject&, int i) {
             if (i == 20) ps.Stop();
             if (i == 50) ps.Play();
         }},
    };
    auto run = [](const Case& c, bool everyFrame) {
        Random::Seed(9);
        Scene scene;
        SceneObject& o = scene.CreateObject("fx", nullptr, false);
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.emissionRate = 45;
        ps.startLifetime = 0.6f;
        ps.acceleration = {0, -2};
        ps.worldSpace = c.worldSpace;
        o.SetActive(true);
        std::vector<ParticleSystem::Particle> seen;
        for (int i = 0; i < 90; ++i) {
            c.step(ps, o, i);
            scene.Tick(i % 4 == 0 ? 1.0f / 30 : 1.0f / 60);
            if (everyFrame) seen = ps.Particles();
        }
        seen = ps.Particles();
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = run(c, true), b = run(c, false);
        if (c.straightUp) {
            for (const auto& p : b) EXPECT_NEAR(p.position.y, 2 * p.age, 1e-4f);
        }
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.empty());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].position, b[i].position) << i;
            EXPECT_EQ(a[i].velocity, b[i].velocity) << i;
            EXPECT_EQ(a[i].rotation, b[i].rotation) << i;
            EXPECT_EQ(a[i].age, b[i].age) << i;
        }
    }
}

TEST(ParticleSystemTest, MaxParticlesCaps) {
    Scene scene;
    ParticleSystem& ps = Make(scene, false);
    ps.maxParticles = 7;
    ps.Emit(50);
    EXPECT_EQ(ps.ParticleCount(), 7u);
}

}  // namespace
