#include <gtest/gtest.h>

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

TEST(ParticleSystemTest, MaxParticlesCaps) {
    Scene scene;
    ParticleSystem& ps = Make(scene, false);
    ps.maxParticles = 7;
    ps.Emit(50);
    EXPECT_EQ(ps.ParticleCount(), 7u);
}

}  // namespace
