// Fixtures are refreshed only when something moved: every kind of move must still reach the physics.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60;

class Touches : public Component {
public:
    int entered = 0, exited = 0;
    // The comparison adds 1 or 0, so contacts with circles not tagged Piece, such as other movers,
    // are not counted.
    void OnTriggerEnter(CircleCollider2D& other) override { entered += other.Object().CompareTag("Piece"); }
    void OnTriggerExit(CircleCollider2D& other) override { exited += other.Object().CompareTag("Piece"); }
};

// A scene with physics and its helpers.
struct World {
    World() {
        Time::SetFixedStep(kDt);
        scene.AddSystem<PhysicsWorld>();
    }
    // A resting trigger without a body (like a piece), on a child of `holder`.
    CircleCollider2D& Resting(SceneObject& holder, Vec2 at) {
        // The position is local to `holder`, so moving, turning or scaling the holder carries the
        // trigger along without touching its own object.
        SceneObject& o = scene.CreateObject("resting", &holder);
        o.SetTag("Piece");
        o.SetLocalPosition(at);
        auto& c = o.AddComponent<CircleCollider2D>();
        c.SetTrigger(true);
        c.SetRadius(0.5f);
        return c;
    }
    Touches& Mover(Vec2 at) {
        SceneObject& o = scene.CreateObject("mover", nullptr, false);
        o.SetLocalPosition(at);
        o.AddComponent<RigidBody2D>();
        auto& c = o.AddComponent<CircleCollider2D>();
        c.SetTrigger(true);
        c.SetRadius(0.5f);
        auto& t = o.AddComponent<Touches>();
        o.SetActive(true);
        return t;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kDt);
    }
    Scene scene;
};

class PhysicsSyncTest : public ::testing::Test, public World {};
}  // namespace

TEST(PhysicsSync, EveryKindOfMoveOfARestingTriggerReachesThePhysics) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& holder, CircleCollider2D& resting)> move;
    };
    const std::vector<Case> cases = {
        // The resting trigger starts at (10, 0), 5 along its parent at (5, 0); the mover rests at (0, 0).
        {"its own position", [](SceneObject&, CircleCollider2D& c) { c.Object().SetLocalPosition({-5, 0, 0}); }},
        {"its parent's position", [](SceneObject& h, CircleCollider2D&) { h.SetLocalPosition({-5, 0, 0}); }},
        {"its parent's turn", [](SceneObject& h, CircleCollider2D&) { h.SetLocalRotation(180); }},
        {"its parent's scale", [](SceneObject& h, CircleCollider2D&) { h.SetLocalScale({-1, 1, 1}); }},
        {"its radius", [](SceneObject&, CircleCollider2D& c) { c.SetRadius(9.8f); }},
        {"its offset", [](SceneObject&, CircleCollider2D& c) { c.SetOffset({-10, 0}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        World w;
        SceneObject& holder = w.scene.CreateObject("holder");
        holder.SetLocalPosition({5, 0, 0});
        CircleCollider2D& resting = w.Resting(holder, {5, 0});
        Touches& mover = w.Mover({0, 0});
        w.Frames(3);
        // Nothing may have touched so far: the centres are 10 apart and the radii add up to 1.
        ASSERT_EQ(mover.entered, 0);
        // Each move brings the trigger over the mover at the origin. The parent's half turn gives
        // 5 - 5 = 0, the offset gives 10 - 10 = 0, and the larger radius reaches 9.8 + 0.5 = 10.3,
        // past the distance of 10.
        k.move(holder, resting);
        w.Frames(2);
        EXPECT_EQ(mover.entered, 1);
    }
}

TEST_F(PhysicsSyncTest, ADrivenBodyLeavesAndMeetsRestingTriggers) {
    SceneObject& holder = scene.CreateObject("holder");
    Resting(holder, {0, 0});
    Resting(holder, {6, 0});
    Touches& mover = Mover({0, 0});
    Frames(2);
    EXPECT_EQ(mover.entered, 1);
    // At x = 3 the mover is 3 away from both triggers, beyond the reach of 1, so it leaves the
    // first without meeting the second.
    mover.Object().SetPosition({3, 0, 0});
    Frames(2);
    EXPECT_EQ(mover.exited, 1);
    auto* body = mover.GetComponent<RigidBody2D>();
    body->SetVelocity({60, 0});  // a metre a step
    // Three steps of one unit carry the mover from 3 to 6, onto the second trigger.
    Frames(3);
    body->SetVelocity({});
    EXPECT_EQ(mover.entered, 2);
}

TEST_F(PhysicsSyncTest, RemovingBodiesKeepsTheOthersInTheWorld) {
    SceneObject& holder = scene.CreateObject("holder");
    Resting(holder, {0, 0});
    std::vector<Touches*> movers;
    for (int i = 0; i < 6; ++i) movers.push_back(&Mover({10, static_cast<float>(i) * 3}));
    Frames(2);
    // Taking out every other body makes gaps in whatever lists the world keeps, so a slip in the
    // removal would lose or confuse one of the neighbours.
    for (int i = 0; i < 6; i += 2) movers[static_cast<size_t>(i)]->Object().SetActive(false);
    Frames(1);
    // The inactive movers are moved as well. They must report nothing now, and must be met at this
    // new place once they are active again.
    for (Touches* m : movers) m->Object().SetPosition({0, 0, 0});
    Frames(2);
    // Odd movers are still active and have entered once; even ones are out and have entered
    // nothing, which is i % 2.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(movers[static_cast<size_t>(i)]->entered, i % 2) << i;
    for (int i = 0; i < 6; i += 2) movers[static_cast<size_t>(i)]->Object().SetActive(true);
    Frames(2);
    // The returning movers enter once, while those that stayed must not enter a second time.
    for (Touches* m : movers) EXPECT_EQ(m->entered, 1);
    EXPECT_EQ(scene.GetSystem<PhysicsWorld>()->BodyCount(), 6u);  // the six movers: triggers need no body of their own
}
