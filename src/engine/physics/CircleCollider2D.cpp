/*
 * Holds a circle's settings and tells the PhysicsWorld when they change. Enabling finds the rigid
 * body first and then registers; disabling goes in reverse. While registered, a new radius or
 * offset marks the circle for the next step, whereas type and filter changes reach the world's
 * category counts at once.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

PhysicsWorld* CircleCollider2D::World() const { return GetScene().GetSystem<PhysicsWorld>(); }

void CircleCollider2D::AttachTo(RigidBody2D* body) {
    body_ = body;
    bodyObject_ = body ? &body->Object() : nullptr;
}

void CircleCollider2D::OnEnable() {
    AttachTo(Object().GetComponentInParent<RigidBody2D>());
    if (PhysicsWorld* world = World()) world->AddCollider(*this);
}

void CircleCollider2D::OnDisable() {
    // Comes before the body is let go, because RemoveCollider uses body_ to take the circle off
    // that body's list.
    if (PhysicsWorld* world = World()) world->RemoveCollider(*this);
    AttachTo(nullptr);
}

void CircleCollider2D::OnDestroy() {
    if (registered_) OnDisable();
}

void CircleCollider2D::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (PhysicsWorld* world = registered_ ? World() : nullptr) world->Retype(*this);
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    if (PhysicsWorld* world = registered_ ? World() : nullptr) world->MarkDirty(*this);
}

void CircleCollider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    if (PhysicsWorld* world = registered_ ? World() : nullptr) world->MarkDirty(*this);
}

void CircleCollider2D::SetFilter(uint16_t category, uint16_t mask) {
    uint16_t oldCategory = category_;
    category_ = category;
    mask_ = mask;
    // The old bits are needed to lower their counts: going from category 1 to 2 takes one off bit
    // 0 and adds one to bit 1.
    if (PhysicsWorld* world = registered_ ? World() : nullptr) world->Refilter(*this, oldCategory);
    if (fixture_) {
        b2Filter filter;
        filter.categoryBits = category;
        filter.maskBits = mask;
        fixture_->SetFilterData(filter);
    }
}

Vec2 CircleCollider2D::WorldCenter() const { return Object().TransformPoint(Vec3{offset_.x, offset_.y, 0}).xy(); }

// `bodyPosition` is where the Box2D body the fixture should be on is now.
bool CircleCollider2D::InSync(uint64_t stamp, Vec2 bodyPosition) const {
    if (fixtureBody_ != (body_ ? body_->Body() : staticBody_)) return false;
    // Compared exactly with what MarkSynced stored, so even a tiny change calls for a refresh.
    return keptStamp_ == stamp && keptRadius_ == radius_ && keptOffset_ == offset_ && keptBodyPosition_ == bodyPosition;
}

void CircleCollider2D::MarkSynced(uint64_t stamp, Vec2 bodyPosition) {
    keptStamp_ = stamp;
    keptRadius_ = radius_;
    keptOffset_ = offset_;
    keptBodyPosition_ = bodyPosition;
}

float CircleCollider2D::WorldRadius() const {
    Vec3 s = Object().LossyScale();
    // The circle stays round under uneven scale by taking the larger factor: radius 0.5 with scale
    // (-3, 2) gives 1.5.
    return radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace engine
