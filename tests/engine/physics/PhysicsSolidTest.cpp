/*
 * Checks how solid circles and body state behave through whole steps: a driven body is stopped by
 * a static circle, a push moves a body according to its own mass, and a velocity set by code
 * survives or is lost as it should. Each check builds a small scene, ticks it so the world takes
 * it in, makes a change, and ticks again before reading positions, velocities or the Box2D mass.
 * The tables of cases share one sequence and differ in the change made between ticks. The fixed
 * step must be set to the same kDt that is passed to Tick, since the expected numbers are worked
 * out from it.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <functional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60;

// A body driven at a steady velocity (as game code does every frame) towards a static solid circle.
class PhysicsSolidTest : public ::testing::Test {
protected:
    // The wall's near side is at x = 10 - 5 = 5, so a mover of radius 0.5 comes to rest against it
    // at x = 4.5. The mover's circle sits on a child, so it has to find the body on its parent.
    PhysicsSolidTest() {
        Time::SetFixedStep(kDt);
        scene.AddSystem<PhysicsWorld>();
        SceneObject& wall = scene.CreateObject("wall");
        wall.SetLocalPosition({10, 0, 0});
        wall.AddComponent<CircleCollider2D>().SetRadius(5);
        SceneObject& mover = scene.CreateObject("mover", nullptr, false);
        body = &mover.AddComponent<RigidBody2D>();
        SceneObject& shape = scene.CreateObject("shape", &mover);
        shape.AddComponent<CircleCollider2D>().SetRadius(0.5f);
        mover.SetActive(true);
    }
    float DriveFor(int frames, Vec2 velocity) {
        for (int i = 0; i < frames; ++i) {
            // Set again each frame because contact with the wall takes the speed away; a single
            // push would not show that the wall holds against steady driving.
            body->SetVelocity(velocity);
            scene.Tick(kDt);
        }
        return body->Object().Position().x;
    }
    Scene scene;
    RigidBody2D* body = nullptr;
};
}  // namespace

TEST_F(PhysicsSolidTest, ASolidStaticCircleStopsADrivenBodyWhateverTypeChangesItWentThrough) {
    // Box2D recomputes the mass from densities on every type change; each must leave the body solid.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Each round starts from the origin with the same body, so a type change in one round
        // carries over into the next. Round 0 changes nothing and serves as the plain case.
        body->Object().SetPosition({0, 0, 0});
        if (round == 1) body->SetBodyType(RigidBody2D::Type::Dynamic);
        if (round == 2) {
            body->SetKinematic(true);
            // Two frames at rest let the world step the body as kinematic before it is changed
            // back.
            DriveFor(2, {});
            body->SetKinematic(false);
        }
        float x = DriveFor(120, {8, 0});  // 16 units of travel without the wall
        // The mover should stop at 5 - 0.5 = 4.5, with 0.05 allowed for the solver letting circles
        // sink in slightly. The lower bound shows that it did travel and was not simply stuck.
        EXPECT_LE(x, 4.5f + 0.05f);
        EXPECT_GT(x, 4.0f);
    }
}

TEST_F(PhysicsSolidTest, AFilterThatExcludesTheWallLetsTheBodyPass) {
    CircleCollider2D* shape = body->Object().FindChild("shape")->GetComponent<CircleCollider2D>();
    // The wall keeps its default filter, which does not match this one, so the body covers the
    // full 8 * 2 = 16 units and ends beyond 15.
    shape->SetFilter(2, 2);
    EXPECT_GT(DriveFor(120, {8, 0}), 15.0f);
}

TEST(PhysicsSolid, AWallStopsTheMoverWhetherItIsABareCircleOrOnAStaticBody) {
    enum class Wall { Bare, OnStaticBody, OnStaticBodyMadeSolidLater };
    for (Wall kind : {Wall::Bare, Wall::OnStaticBody, Wall::OnStaticBodyMadeSolidLater}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Time::SetFixedStep(kDt);
        Scene scene;
        scene.AddSystem<PhysicsWorld>();
        SceneObject& wall = scene.CreateObject("wall", nullptr, false);
        wall.SetLocalPosition({10, 0, 0});
        if (kind != Wall::Bare) wall.AddComponent<RigidBody2D>().SetBodyType(RigidBody2D::Type::Static);
        auto& circle = wall.AddComponent<CircleCollider2D>();
        circle.SetRadius(5);
        // The last kind begins as a trigger, which alone does not keep a static body in the
        // simulation. Turning it solid after the first tick must bring the wall in.
        circle.SetTrigger(kind == Wall::OnStaticBodyMadeSolidLater);
        wall.SetActive(true);
        SceneObject& mover = scene.CreateObject("mover", nullptr, false);
        auto& body = mover.AddComponent<RigidBody2D>();
        mover.AddComponent<CircleCollider2D>().SetRadius(0.5f);
        mover.SetActive(true);
        scene.Tick(kDt);
        if (kind == Wall::OnStaticBodyMadeSolidLater) circle.SetTrigger(false);
        for (int i = 0; i < 120; ++i) {
            body.SetVelocity({8, 0});
            scene.Tick(kDt);
        }
        EXPECT_LE(mover.Position().x, 4.5f + 0.05f);
        EXPECT_GT(mover.Position().x, 4.0f);
    }
}

// Box2D works a body's mass out again from its fixtures whenever they or its type change; our circles
// carry no density, so the body's own mass must be back in place by the next step, whatever changed.
TEST(PhysicsSolid, APushMovesABodyByItsOwnMassWhateverChangedItsFixturesOrType) {
    struct Case {
        const char* what;
        std::function<void(RigidBody2D&, CircleCollider2D&)> change;
        float mass;
    };
    const std::vector<Case> cases = {
        {"nothing", [](RigidBody2D&, CircleCollider2D&) {}, 4},
        {"a solid circle taken away", [](RigidBody2D&, CircleCollider2D& c) { c.SetEnabled(false); }, 4},
        {"a solid circle added", [](RigidBody2D&, CircleCollider2D& c) {
             // Both calls happen with no step between them, so the circle leaves and returns
             // within one frame and the mass must still be right afterwards.
             c.SetEnabled(false);
             c.SetEnabled(true);
         }, 4},
        {"a trigger made solid", [](RigidBody2D&, CircleCollider2D& c) {
             c.SetTrigger(true);
             c.SetTrigger(false);
         }, 4},
        {"made kinematic and dynamic again", [](RigidBody2D& b, CircleCollider2D&) {
             b.SetKinematic(true);
             b.SetKinematic(false);
         }, 4},
        {"made static and dynamic again", [](RigidBody2D& b, CircleCollider2D&) {
             b.SetBodyType(RigidBody2D::Type::Static);
             b.SetBodyType(RigidBody2D::Type::Dynamic);
         }, 4},
        {"its mass changed", [](RigidBody2D& b, CircleCollider2D&) { b.SetMass(2.5f); }, 2.5f},
        {"taken out of the world and back", [](RigidBody2D& b, CircleCollider2D&) {
             b.Object().SetActive(false);
             b.Object().SetActive(true);
         }, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Scene scene;
        Time::SetFixedStep(kDt);
        scene.AddSystem<PhysicsWorld>();
        SceneObject& o = scene.CreateObject("mover", nullptr, false);
        auto& body = o.AddComponent<RigidBody2D>();
        body.SetMass(4);
        SceneObject& shape = scene.CreateObject("shape", &o);
        auto& circle = shape.AddComponent<CircleCollider2D>();
        circle.SetRadius(0.5f);
        o.SetActive(true);
        scene.Tick(kDt);
        // Confirms the starting mass, so a wrong value later can be laid to the change under test.
        ASSERT_FLOAT_EQ(body.Body()->GetMass(), 4);
        k.change(body, circle);
        scene.Tick(kDt);
        ASSERT_NE(body.Body(), nullptr);
        // Cleared first, so the speed read after the next step comes from the push alone.
        body.SetVelocity({});
        body.AddForce({60, 0});
        scene.Tick(kDt);
        EXPECT_FLOAT_EQ(body.Body()->GetMass(), k.mass);
        // One step gives v = F / m * dt: 60 / 4 / 60 = 0.25 for mass 4, and 60 / 2.5 / 60 = 0.4
        // for the case that sets 2.5.
        EXPECT_NEAR(body.Velocity().x, 60 / k.mass * kDt, 1e-5f);
        // Steps with nothing changed keep it.
        scene.Tick(kDt);
        EXPECT_FLOAT_EQ(body.Body()->GetMass(), k.mass);
    }
}

// A velocity set by code reaches the body at the next step as if handed to Box2D at once: whatever
// happens to the body in between, it moves (or rests) as it would have.
TEST(PhysicsSolid, AVelocitySetByCodeActsAsIfHandedOverAtOnce) {
    using Type = RigidBody2D::Type;
    struct Case {
        const char* what;
        Type type;  // before the velocity is set
        std::function<void(RigidBody2D&)> then;
        // Turning static drops the velocity, and turning dynamic again does not bring it back, so
        // those cases expect 0. The pushed case expects 3 + 60 / 60 = 4, which takes the default
        // mass to be 1.
        Vec2 velocity;  // after the step
    };
    const std::vector<Case> cases = {
        {"set and left", Type::Dynamic, [](RigidBody2D&) {}, {3, 0}},
        {"set twice", Type::Dynamic, [](RigidBody2D& b) { b.SetVelocity({0, 2}); }, {0, 2}},
        {"then made static", Type::Dynamic, [](RigidBody2D& b) { b.SetBodyType(Type::Static); }, {0, 0}},
        {"then made static and dynamic again", Type::Dynamic, [](RigidBody2D& b) {
             b.SetBodyType(Type::Static);
             b.SetBodyType(Type::Dynamic);
         }, {0, 0}},
        {"then made kinematic", Type::Dynamic, [](RigidBody2D& b) { b.SetKinematic(true); }, {3, 0}},
        {"set while static, then made dynamic", Type::Static, [](RigidBody2D& b) { b.SetBodyType(Type::Dynamic); },
         {0, 0}},
        {"then taken out of the world and back", Type::Dynamic, [](RigidBody2D& b) {
             b.Object().SetActive(false);
             b.Object().SetActive(true);
         }, {3, 0}},
        {"then pushed", Type::Dynamic, [](RigidBody2D& b) { b.AddForce({60, 0}); }, {3 + 60 * kDt, 0}},
        {"then its solid circle taken away and put back", Type::Dynamic, [](RigidBody2D& b) {
             b.GetComponent<CircleCollider2D>()->SetEnabled(false);
             b.GetComponent<CircleCollider2D>()->SetEnabled(true);
         }, {3, 0}},
        {"then its mass changed", Type::Dynamic, [](RigidBody2D& b) { b.SetMass(2); }, {3, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Scene scene;
        Time::SetFixedStep(kDt);
        scene.AddSystem<PhysicsWorld>();
        SceneObject& o = scene.CreateObject("mover", nullptr, false);
        auto& body = o.AddComponent<RigidBody2D>();
        body.SetBodyType(k.type);
        o.AddComponent<CircleCollider2D>().SetRadius(0.5f);  // a solid keeps even a static body in Box2D
        o.SetActive(true);
        scene.Tick(kDt);
        ASSERT_NE(body.Body(), nullptr);
        body.SetVelocity({3, 0});
        // The new velocity must be readable at once, before a step has handed it on. A static body
        // is left out because it takes no velocity.
        if (k.type != Type::Static) {
            EXPECT_EQ(body.Velocity(), (Vec2{3, 0}));
        }
        k.then(body);
        scene.Tick(kDt);
        EXPECT_NEAR(body.Velocity().x, k.velocity.x, 1e-5f);
        EXPECT_NEAR(body.Velocity().y, k.velocity.y, 1e-5f);
        // The body has stood at the origin until now, so one step at 3 units a second must put it
        // at 3 / 60 = 0.05. This catches a velocity that is reported but was not used to move the
        // body.
        EXPECT_NEAR(o.Position().x, k.velocity.x * kDt, 1e-6f);
        EXPECT_NEAR(o.Position().y, k.velocity.y * kDt, 1e-6f);
    }
}
