// One engine frame of a busy scene: 250 objects, 60 running timed sequences and 300 circle triggers.
// Target: under 167 us per frame (1 % of a 60 fps frame) on one core.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

using namespace engine;

namespace {
// Both the fixed step and every Tick use this value, so the two must change together.
constexpr float kDt = 1.0f / 60;

class Wanderer : public Component {
public:
    void OnUpdate() override {
        if (auto* rb = GetComponent<RigidBody2D>()) {
            Vec2 p = Object().Position().xy();
            // Inside radius 40 the velocity is left alone; outside, the body is sent back towards
            // the origin at speed 4. At (30, 40) the length is 50, the direction (0.6, 0.8) and
            // the new velocity (-2.4, -3.2). The test also keeps a zero vector away from
            // Normalized.
            if (p.Length() > 40) rb->SetVelocity(p.Normalized() * -4.0f);
        }
    }
};

class Pulser : public Component {
public:
    // Endless by design: each Pulser holds one sequence for the whole run, which keeps the load
    // constant.
    Task Pulse() {
        for (;;) {
            Object().SetLocalScale(1.0f + 0.1f * Random::Value());
            co_await WaitSeconds{0.1f};
            co_await NextFrame();
        }
    }
    void OnStart() override { StartCoroutine(Pulse()); }
};

struct BusyScene {
    Scene scene;
    BusyScene() {
        // Must come before the first Random::Range below, or positions and velocities would differ
        // between runs.
        Random::Seed(7);
        Time::SetFixedStep(kDt);
        scene.AddSystem<PhysicsWorld>();
        // 40 movers, each a root trigger and four triggered children: 200 objects, 200 triggers
        for (int i = 0; i < 40; ++i) {
            // Created inactive and switched on only after its components and children are
            // attached.
            SceneObject& root = scene.CreateObject("mover", nullptr, false);
            root.SetLocalPosition({Random::Range(-40.f, 40.f), Random::Range(-40.f, 40.f), 0});
            auto& rb = root.AddComponent<RigidBody2D>();
            root.AddComponent<Wanderer>();
            root.AddComponent<Pulser>();
            auto& own = root.AddComponent<CircleCollider2D>();
            own.SetTrigger(true);
            for (int part = 0; part < 4; ++part) {
                SceneObject& child = scene.CreateObject("part", &root);
                child.SetLocalPosition({0.5f * part, 0.3f, 0});
                auto& c = child.AddComponent<CircleCollider2D>();
                c.SetTrigger(true);
                c.SetRadius(part == 0 ? 0.5f : 0.2f);
            }
            root.SetActive(true);
            rb.SetVelocity({Random::Range(-3.f, 3.f), Random::Range(-3.f, 3.f)});
        }
        // 50 pieces with two triggers each, 20 of them timed, 30 with a body: 50 objects, 100 triggers
        for (int i = 0; i < 50; ++i) {
            // Pieces 0 to 19 get a body and a Pulser, 20 to 29 only a body, 30 to 49 neither.
            SceneObject& piece = scene.CreateObject("piece", nullptr, false);
            piece.SetLocalPosition({Random::Range(-40.f, 40.f), Random::Range(-40.f, 40.f), 0});
            if (i < 30) piece.AddComponent<RigidBody2D>();
            if (i < 20) piece.AddComponent<Pulser>();
            for (int k = 0; k < 2; ++k) {
                auto& c = piece.AddComponent<CircleCollider2D>();
                c.SetTrigger(true);
                c.SetRadius(0.15f + 0.1f * k);
            }
            piece.SetActive(true);
        }
        // Ten untimed frames, a sixth of a second of game time, keep the start of the components
        // and their sequences out of the measurement.
        for (int i = 0; i < 10; ++i) scene.Tick(kDt);
    }
};
}  // namespace

static void BM_EngineFrame(benchmark::State& state) {
    BusyScene busy;
    for (auto _ : state) busy.scene.Tick(kDt);
    // 40 movers and 20 pieces start one sequence each, so 60 is expected here.
    state.counters["sequences"] = static_cast<double>(busy.scene.Coroutines().RunningCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
