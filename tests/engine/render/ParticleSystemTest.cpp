#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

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

// Deaths are found from a clock and a bound kept a little early, and ages are added up only then. Every
// frame must still lose exactly the particles whose ages, added up frame by frame, reached their
// lifetimes: the same count as a model that ages every particle every frame, whether the particles are
// looked at every frame or never.
TEST(ParticleSystemTest, ParticlesDieOnTheFrameTheirAgeReachesTheirLifetime) {
    struct Case {
        const char* name;
        float lifetime, variation;
        int frames, emitEvery, emitCount;
        std::function<float(int)> dt;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"steady frames", 0.5f, 0.6f, 300, 7, 3, [](int) { return 1.0f / 60; }},
        {"frame times that vary, stop and jump", 0.4f, 0.5f, 400, 5, 2,
         [](int i) {
             const float dts[] = {1.0f / 60, 1.0f / 30, 0, 1e-4f, 0.2f, 1.0f / 144, 0.05f};
             return dts[i % 7];
         }},
        {"ages that land right on the lifetime", 0.5f, 0, 120, 3, 1, [](int) { return 0.125f; }},
        {"long lives: many frames between deaths", 6, 0.1f, 1500, 50, 1, [](int) { return 1.0f / 60; }},
        {"shortest lives", 0.01f, 0, 100, 2, 2, [](int) { return 0.004f; }},
        {"an endless frame", 1, 0.3f, 80, 4, 2, [inf](int i) { return i == 40 ? inf : 1.0f / 60; }},
        // Ages that are no number never reach a lifetime; the particles that died before stay dead.
        {"a frame time that is no number", 0.3f, 0.5f, 80, 4, 2,
         [](int i) { return i == 45 ? std::numeric_limits<float>::quiet_NaN() : 1.0f / 60; }},
    };
    constexpr size_t kNotAsked = ~size_t{0};
    struct Run {
        std::vector<size_t> counts;        // after every frame
        std::vector<float> lifetimes;      // in emission order
        std::vector<ParticleSystem::Particle> last;
    };
    auto run = [kNotAsked](const Case& c, bool watched) {
        Random::Seed(5);
        Scene scene;
        ParticleSystem& ps = Make(scene, false);
        ps.startLifetime = c.lifetime;
        ps.lifetimeVariation = c.variation;
        ps.maxParticles = 1000;
        Run r;
        for (int i = 0; i < c.frames; ++i) {
            if (i % c.emitEvery == 0) {
                ps.Emit(c.emitCount);
                if (watched) {
                    auto now = ps.Particles();
                    for (size_t k = now.size() - size_t(c.emitCount); k < now.size(); ++k)
                        r.lifetimes.push_back(now[k].lifetime);
                }
            }
            ps.Simulate(c.dt(i));
            // Unwatched, the count is asked for now and then only.
            r.counts.push_back(watched || i % 37 == 36 ? ps.ParticleCount() : kNotAsked);
            if (watched) ps.Particles();
        }
        r.last = ps.Particles();
        return r;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run watched = run(c, true), unwatched = run(c, false);
        // The model: every particle ages every frame and dies once its age reaches its lifetime.
        std::vector<float> age;
        std::vector<bool> alive;
        size_t emitted = 0, deaths = 0;
        for (int i = 0; i < c.frames; ++i) {
            if (i % c.emitEvery == 0)
                for (int k = 0; k < c.emitCount; ++k, ++emitted) {
                    age.push_back(0);
                    alive.push_back(true);
                }
            size_t count = 0;
            for (size_t p = 0; p < emitted; ++p) {
                if (!alive[p]) continue;
                age[p] += c.dt(i);
                if (age[p] >= watched.lifetimes[p]) {
                    alive[p] = false;
                    ++deaths;
                } else {
                    ++count;
                }
            }
            ASSERT_EQ(watched.counts[size_t(i)], count) << "frame " << i;
            if (unwatched.counts[size_t(i)] != kNotAsked) {
                ASSERT_EQ(unwatched.counts[size_t(i)], count) << "frame " << i;
            }
        }
        EXPECT_GT(deaths, 0u);
        std::vector<float> survivors;
        for (size_t p = 0; p < emitted; ++p)
            if (alive[p]) survivors.push_back(age[p]);
        ASSERT_EQ(unwatched.last.size(), survivors.size());
        for (size_t k = 0; k < survivors.size(); ++k) {
            const float got = unwatched.last[k].age, want = survivors[k];
            EXPECT_TRUE(got == want || (std::isnan(got) && std::isnan(want))) << k << ": " << got << " " << want;
        }
    }
}

// Nothing in the frame depends on deaths while a system emits, so they are found only when asked for,
// when the system is full, or once emission is over, when the frame the last particle dies ends the effect.
// Whether anyone looks or not, the effect must end on that frame, draw the same random numbers and leave
// the same particles.
TEST(ParticleSystemTest, AnEffectEndsOnTheFrameItsLastParticleDiesLookedAtOrNot) {
    struct Case {
        const char* name;
        bool looping;
        float rate, lifetime;
        int maxParticles;
        int stopAt;  // -1: never stopped
        std::function<float(int)> dt;
    };
    const std::vector<Case> cases = {
        {"one shot, steady frames", false, 40, 0.5f, 100, -1, [](int) { return 1.0f / 60; }},
        {"one shot, frame times that vary", false, 40, 0.5f, 100, -1,
         [](int i) {
             const float dts[] = {1.0f / 60, 1.0f / 30, 0, 0.2f, 1.0f / 144};
             return dts[i % 5];
         }},
        {"one shot, full: the dead make room", false, 40, 0.5f, 6, -1, [](int) { return 1.0f / 60; }},
        {"one shot whose burst is gone before its emission ends", false, 0, 0.2f, 100, -1,
         [](int) { return 1.0f / 60; }},
        {"looping, stopped", true, 40, 0.5f, 100, 70, [](int i) { return i % 3 ? 1.0f / 60 : 1.0f / 40; }},
        {"looping, full, stopped", true, 40, 0.5f, 5, 90, [](int) { return 1.0f / 50; }},
    };
    struct Run {
        std::vector<bool> playing;
        std::vector<ParticleSystem::Particle> last;
        float nextRandom;
    };
    auto run = [](const Case& c, bool lookEveryFrame) {
        Random::Seed(21);
        Scene scene;
        ParticleSystem& ps = Make(scene, false);
        ps.looping = c.looping;
        ps.duration = 0.8f;
        ps.emissionRate = c.rate;
        ps.burstCount = 3;
        ps.startLifetime = c.lifetime;
        ps.lifetimeVariation = 0.6f;
        ps.maxParticles = c.maxParticles;
        ps.Play();
        Run r;
        for (int i = 0; i < 240; ++i) {
            if (i == c.stopAt) ps.Stop();
            ps.Simulate(c.dt(i));
            r.playing.push_back(ps.IsPlaying());
            if (lookEveryFrame) {
                // The effect never plays on with every particle dead.
                if (ps.ParticleCount() == 0 && !ps.IsEmitting()) {
                    EXPECT_FALSE(ps.IsPlaying()) << "frame " << i;
                }
                ps.Particles();
            }
        }
        r.last = ps.Particles();
        r.nextRandom = Random::Value();
        return r;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run looked = run(c, true), unlooked = run(c, false);
        EXPECT_EQ(looked.playing, unlooked.playing);
        EXPECT_FALSE(unlooked.playing.back());
        EXPECT_EQ(looked.nextRandom, unlooked.nextRandom);
        ASSERT_EQ(looked.last.size(), unlooked.last.size());
        for (size_t k = 0; k < looked.last.size(); ++k) {
            EXPECT_EQ(looked.last[k].position, unlooked.last[k].position) << k;
            EXPECT_EQ(looked.last[k].age, unlooked.last[k].age) << k;
        }
    }
}

struct DestroyInUpdate : Component {
    std::vector<SceneObject*> targets;
    void OnUpdate() override {
        for (SceneObject* target : targets) GetScene().Destroy(*target);
        targets.clear();
    }
};

// In a crowd, each stepping system keeps where a system stepped after it will read: neighbours that are
// destroyed, stop, or live in a scene torn down meanwhile leave the others stepping as before.
TEST(ParticleSystemTest, SystemsKeepSteppingAsTheirNeighboursComeAndGo) {
    constexpr int kCrowd = 600;
    auto scene = std::make_unique<Scene>();
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kCrowd; ++i) systems.push_back(&Make(*scene));
    for (int i = 0; i < 3; ++i) scene->Tick(1.0f / 60);
    // Some go in the frame's update after they stepped: the systems before them still know them.
    auto& destroyer = scene->CreateObject("destroyer").AddComponent<DestroyInUpdate>();
    for (int i = 2; i < kCrowd - 5; i += 7) destroyer.targets.push_back(&systems[i]->Object());
    scene->Tick(1.0f / 60);
    scene->Destroy(systems[kCrowd - 1]->Object());  // the last two stepped: nobody after them tells
    scene->Destroy(systems[kCrowd - 2]->Object());
    for (int i = 0; i < 2; ++i) scene->Tick(1.0f / 60);
    systems[kCrowd - 3]->Stop(true);  // rests: the last one stepped changes
    for (int i = 0; i < 2; ++i) scene->Tick(1.0f / 60);
    systems[kCrowd - 3]->Play();
    ParticleSystem& late = Make(*scene);
    for (int i = 0; i < 22; ++i) scene->Tick(1.0f / 60);
    // 30 frames at 30 particles a second, none dead before half a second
    for (int i : {0, 1, 3, kCrowd / 2, kCrowd - 4}) EXPECT_EQ(systems[i]->ParticleCount(), 15u) << i;
    EXPECT_EQ(systems[kCrowd - 3]->ParticleCount(), 11u);
    EXPECT_EQ(late.ParticleCount(), 11u);

    scene.reset();  // every system gone, the last ones stepped with them
    Scene next;
    ParticleSystem& fresh = Make(next);
    for (int i = 0; i < 6; ++i) next.Tick(0.05f);
    EXPECT_EQ(fresh.ParticleCount(), 9u);
}

TEST(ParticleSystemTest, MaxParticlesCaps) {
    Scene scene;
    ParticleSystem& ps = Make(scene, false);
    ps.maxParticles = 7;
    ps.Emit(50);
    EXPECT_EQ(ps.ParticleCount(), 7u);
}

}  // namespace
