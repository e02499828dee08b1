#include "engine/physics/RigidBody2D.h"

#include <box2d/box2d.h>
#include <cstddef>
#include <utility>

#include "engine/core/Prefetch.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
b2BodyType ToBox2D(RigidBody2D::Type type) {
    switch (type) {
        case RigidBody2D::Type::Kinematic: return b2_kinematicBody;
        case RigidBody2D::Type::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
}  // namespace

PhysicsWorld* RigidBody2D::World() const { return GetScene().GetSystem<PhysicsWorld>(); }

void RigidBody2D::OnEnable() {
    PhysicsWorld* world = World();
    if (!world || inWorld_) return;
    inWorld_ = true;
    syncedPosition_ = Object().Position();
    syncedStamp_ = kNoStamp;
    if (type_ != Type::Static) EnsureBody(*world, velocity_);
    world->BodyChanged(*this);
}

b2Body* RigidBody2D::EnsureBody(PhysicsWorld& world, Vec2 velocity) {
    if (body_ || !inWorld_) return body_;
    Vec3 p = Object().Position();
    b2BodyDef def;
    def.type = ToBox2D(type_);
    def.position.Set(p.x, p.y);
    def.fixedRotation = true;
    def.linearDamping = linearDrag_;
    def.linearVelocity.Set(velocity.x, velocity.y);
    def.enabled = simulated_;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world.World().CreateBody(&def);
    velocityPending_ = false;
    syncedPosition_ = p;
    syncedStamp_ = kNoStamp;
    bodyPosition_ = p.xy();
    topRead_ = false;
    massKept_ = false;
    world.AddBody(*this);
    world.BodyChanged(*this);
    return body_;
}

void RigidBody2D::DropBody(PhysicsWorld& world) {
    if (!body_) return;
    world.RemoveBody(*this);
    world.World().DestroyBody(body_);
    body_ = nullptr;
    velocityPending_ = false;
    world.BodyChanged(*this);
}

bool RigidBody2D::Idle() const {
    return type_ == Type::Static && !hasMoveTarget_ && body_ && !body_->GetFixtureList();
}

void RigidBody2D::OnDisable() {
    if (!inWorld_) return;
    PhysicsWorld* world = World();
    velocity_ = Velocity();
    if (world) DropBody(*world);
    body_ = nullptr;
    inWorld_ = false;
    hasMoveTarget_ = false;
    hasPendingForce_ = false;
    pendingForce_ = {};
    if (world) world->BodyChanged(*this);
}

void RigidBody2D::OnDestroy() {
    if (inWorld_) OnDisable();
    // Circles still registered go on without a body.
    PhysicsWorld* world = circles_.empty() ? nullptr : World();
    for (CircleCollider2D* c : std::exchange(circles_, {})) {
        c->AttachTo(nullptr);
        if (world) world->MarkDirty(*c);
    }
}

void RigidBody2D::PrefetchVelocity(const void* body, const b2Body* simulated) {
    // By offset: the body may be gone, so no member of it is named through the pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr size_t kSimulatedAt = offsetof(RigidBody2D, body_), kVelocityAt = offsetof(RigidBody2D, velocity_);
#pragma GCC diagnostic pop
    if (body) {
        Prefetch(static_cast<const std::byte*>(body) + kSimulatedAt);
        Prefetch(static_cast<const std::byte*>(body) + kVelocityAt);
    }
    if (simulated) {
        Prefetch(simulated);
        Prefetch(&simulated->GetLinearVelocity());
    }
}

Vec2 RigidBody2D::Velocity() const {
    if (!body_) return inWorld_ && type_ == Type::Static ? Vec2{} : velocity_;
    if (velocityPending_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

// Game code sets velocities every frame: the Box2D body gets it just before the next step (nothing
// reads it there before), or before its type changes. Box2D keeps no velocity for a static body.
void RigidBody2D::SetVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (body_ && type_ != Type::Static) velocityPending_ = true;
}

void RigidBody2D::ApplyVelocity() {
    if (!velocityPending_) return;
    body_->SetLinearVelocity(b2Vec2(velocity_.x, velocity_.y));
    velocityPending_ = false;
}

void RigidBody2D::MovePosition(Vec2 position) {
    hasMoveTarget_ = true;
    moveTarget_ = position;
    // A moving body's circles are looked at in every step; a resting body moves through Box2D like any
    // other, for that step.
    if (body_ && type_ != Type::Static) return;
    if (PhysicsWorld* world = inWorld_ ? World() : nullptr) {
        EnsureBody(*world, {});
        world->BodyChanged(*this);
    }
}

void RigidBody2D::AddForce(Vec2 force) {
    if (body_ && type_ == Type::Dynamic)
        body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    else {
        pendingForce_ += force;
        hasPendingForce_ = true;
    }
}

Vec2 RigidBody2D::Position() const {
    if (hasMoveTarget_) return moveTarget_;
    return Object().Position().xy();
}

void RigidBody2D::SetSimulated(bool simulated) {
    if (simulated_ == simulated) return;
    simulated_ = simulated;
    if (body_) body_->SetEnabled(simulated);
    Changed();
}

void RigidBody2D::Changed() {
    if (PhysicsWorld* world = circles_.empty() ? nullptr : World()) world->BodyChanged(*this);
}

void RigidBody2D::SetBodyType(Type type) {
    bool changed = type_ != type;
    type_ = type;
    if (body_) {
        ApplyVelocity();
        body_->SetType(ToBox2D(type));
        massKept_ = false;
    }
    else if (PhysicsWorld* world = inWorld_ && type != Type::Static ? World() : nullptr)
        EnsureBody(*world, {});
    if (changed) Changed();
}

void RigidBody2D::SetLinearDrag(float drag) {
    linearDrag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void RigidBody2D::SyncFromObject(const SceneObject& object, uint64_t stamp) {
    if (!body_) return;
    ApplyMass();
    ApplyVelocity();
    // An unchanged stamp means an unchanged world transform: the position is the one kept.
    Vec3 p = stamp == syncedStamp_ ? syncedPosition_ : object.Position();
    if (hasMoveTarget_) {
        body_->SetTransform(b2Vec2(moveTarget_.x, moveTarget_.y), 0);
        bodyPosition_ = moveTarget_;
        hasMoveTarget_ = false;
    } else if (p.x != syncedPosition_.x || p.y != syncedPosition_.y) {
        body_->SetTransform(b2Vec2(p.x, p.y), 0);
        bodyPosition_ = p.xy();
    }
    syncedPosition_ = p;
    syncedStamp_ = stamp;
    if (hasPendingForce_ && type_ == Type::Dynamic) {
        if (pendingForce_ != Vec2{}) body_->ApplyForceToCenter(b2Vec2(pendingForce_.x, pendingForce_.y), true);
        pendingForce_ = {};
        hasPendingForce_ = false;
    }
}

void RigidBody2D::ApplyMass() {
    // Box2D recomputes a body's mass from its fixtures' densities whenever its type or fixtures change;
    // our colliders carry no density, so the body's own mass is put back before the next step.
    if (type_ != Type::Dynamic || massKept_) return;
    if (body_->GetMass() != mass_) {
        ApplyVelocity();
        b2MassData mass{mass_, b2Vec2(0, 0), 0};
        body_->SetMassData(&mass);
    }
    massKept_ = true;
}

void RigidBody2D::SyncToObject(SceneObject& object) {
    if (!body_) return;
    // Nothing moves objects during a step: the position read before it is still the object's.
    b2Vec2 p = body_->GetPosition();
    bodyPosition_ = {p.x, p.y};
    object.SetPosition({p.x, p.y, syncedPosition_.z});
    syncedPosition_ = object.Position();
    syncedStamp_ = object.TransformStamp();
}

}  // namespace engine
