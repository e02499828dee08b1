// Static bodies that carry only triggers stay out of the simulation until they are made to move.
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

class Eaten : public Component {
public:
    int count = 0;
    void OnTriggerEnter(CircleCollider2D&) override { ++count; }
};

// A scene with physics and its helpers.
struct Field {
    Field() {
        Time::SetFixedStep(kDt);
        scene.AddSystem<PhysicsWorld>();
    }
    PhysicsWorld& Physics() { return *scene.GetSystem<PhysicsWorld>(); }
    // A static body with a trigger, as a piece lying in the arena.
    RigidBody2D& Piece(Vec2 at) {
        SceneObject& o = scene.CreateObject("piece", nullptr, false);
        o.SetLocalPosition(at);
        auto& body = o.AddComponent<RigidBody2D>();
        body.SetBodyType(RigidBody2D::Type::Static);
        body.SetLinearDrag(2);
        auto& c = o.AddComponent<CircleCollider2D>();
        c.SetTrigger(true);
        c.SetRadius(0.2f);
        o.AddComponent<Eaten>();
        o.SetActive(true);
        return body;
    }
    // A kinematic trigger that code puts where it likes, as a fighter's body circle.
    SceneObject& Eater(Vec2 at) {
        SceneObject& o = scene.CreateObject("eater", nullptr, false);
        o.SetLocalPosition(at);
        o.AddComponent<RigidBody2D>().SetKinematic(true);
        auto& c = o.AddComponent<CircleCollider2D>();
        c.SetTrigger(true);
        c.SetRadius(0.5f);
        o.SetActive(true);
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kDt);
    }
    Scene scene;
};

class PhysicsRestingBodyTest : public ::testing::Test, public Field {};
}  // namespace

TEST_F(PhysicsRestingBodyTest, APieceWokenByAHitFliesAsADynamicBodyAndIsMetWhereItCameToRest) {
    SceneObject& eater = Eater({-20, 0});
    RigidBody2D& piece = Piece({0, 0});
    Frames(2);
    EXPECT_EQ(Physics().BodyCount(), 1u);  // the eater only: the resting piece costs the simulation nothing
    piece.SetVelocity({50, 0});              // a static body has no velocity, and keeps none for later
    EXPECT_EQ(piece.Velocity(), Vec2{});

    piece.SetBodyType(RigidBody2D::Type::Dynamic);
    piece.AddForce({600, 0});
    EXPECT_EQ(Physics().BodyCount(), 2u);
    Frames(1);
    // One step of Box2D's integration: v = F/m dt, damped by 1 / (1 + dt drag); x = v dt.
    float v = 600 * kDt / (1 + kDt * 2);
    EXPECT_NEAR(piece.Velocity().x, v, 1e-4f);
    EXPECT_NEAR(piece.Object().Position().x, v * kDt, 1e-5f);
    Frames(120);
    EXPECT_GT(piece.Object().Position().x, 1.5f);
    EXPECT_LT(piece.Velocity().x, 0.5f);

    piece.SetVelocity({});
    piece.SetBodyType(RigidBody2D::Type::Static);
    Frames(1);
    EXPECT_EQ(Physics().BodyCount(), 1u);
    Vec3 restedAt = piece.Object().Position();
    Frames(5);
    EXPECT_EQ(piece.Object().Position(), restedAt);
    EXPECT_EQ(piece.GetComponent<Eaten>()->count, 0);
    eater.SetPosition(restedAt);
    Frames(1);
    EXPECT_EQ(piece.GetComponent<Eaten>()->count, 1);

    // Flung again, it starts from rest and from where it lies.
    piece.SetBodyType(RigidBody2D::Type::Dynamic);
    EXPECT_EQ(piece.Velocity(), Vec2{});
    piece.AddForce({0, 600});
    Frames(1);
    EXPECT_EQ(piece.Object().Position().x, restedAt.x);
    EXPECT_GT(piece.Object().Position().y, 0);
}

TEST(PhysicsRestingBody, EveryWayOfMovingARestingBodyReachesItsObjectAndItsTrigger) {
    struct Case {
        const char* what;
        std::function<void(RigidBody2D&)> move;
    };
    const std::vector<Case> cases = {
        {"its body moved to a point", [](RigidBody2D& b) { b.MovePosition({6, 1}); }},
        {"its object moved by code", [](RigidBody2D& b) { b.Object().SetPosition({6, 1, 0}); }},
        {"a force kept until it is dynamic",
         [](RigidBody2D& b) {
             b.AddForce({0, 60});  // a static body feels no force, but keeps it for when it can
             b.Object().SetPosition({6, 1, 0});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Field f;
        f.Eater({6, 1});
        RigidBody2D& piece = f.Piece({0, 0});
        f.Frames(2);
        k.move(piece);
        f.Frames(2);
        EXPECT_EQ(piece.GetComponent<Eaten>()->count, 1);
        EXPECT_NEAR(piece.Object().Position().x, 6, 1e-5f);
        f.Frames(3);
        EXPECT_EQ(f.Physics().BodyCount(), 1u);  // back at rest, back out of the simulation
        float y = piece.Object().Position().y;
        piece.SetBodyType(RigidBody2D::Type::Dynamic);
        f.Frames(1);
        if (std::string(k.what).starts_with("a force"))
            EXPECT_GT(piece.Object().Position().y, y);
        else
            EXPECT_EQ(piece.Object().Position().y, y);
    }
}

TEST_F(PhysicsRestingBodyTest, ARestingBodyOutOfTheSimulationOrDestroyedChangesWhatMeetsItsTrigger) {
    SceneObject& eater = Eater({-5, 0});
    RigidBody2D& piece = Piece({0, 0});
    Eaten& eaten = *piece.GetComponent<Eaten>();
    Frames(2);
    piece.SetSimulated(false);
    eater.SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(eaten.count, 0);
    piece.SetSimulated(true);
    Frames(1);
    EXPECT_EQ(eaten.count, 1);
    // Without its body the circle sits still where it is, and is met there.
    eater.SetPosition({-5, 0, 0});
    Frames(1);
    scene.Destroy(piece);
    Frames(2);
    eater.SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(eaten.count, 2);
}
