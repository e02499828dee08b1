#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"

// Box2D times each part of every step for its profile (two clock reads per part), which nothing here
// reads. These definitions take the place of the library's (its calls go through the dynamic linker),
// so a step reads no clock.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }

namespace engine {

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    world_->SetAllowSleeping(false);
    // Discrete collision, as 2D engines do by default: the arena's fighters are slow next to its walls.
    world_->SetContinuousPhysics(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (CircleCollider2D* c : colliders_) {
        if (!c) continue;
        c->fixture_ = nullptr;
        c->staticBody_ = nullptr;
        c->registered_ = false;
        c->touches_ = 0;
        c->gridCells_.listed = false;
    }
    for (RigidBody2D* b : bodies_)
        if (b) b->body_ = nullptr;
}

size_t PhysicsWorld::BodyCount() const { return static_cast<size_t>(world_->GetBodyCount()); }

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Physics) return;
    float step = Time::FixedStep();
    accumulator_ += Time::Delta();
    int steps = 0;
    while (accumulator_ >= step - 1e-6f && steps < maxSteps_) {
        Step(step);
        accumulator_ -= step;
        ++steps;
    }
    if (steps == maxSteps_) accumulator_ = std::min(accumulator_, step);
}

void PhysicsWorld::Step(float dt) {
    Compact(bodies_, bodyHoles_, [](RigidBody2D* b, size_t i) { b->index_ = i; });
    Compact(colliders_, colliderHoles_, [](CircleCollider2D* c, size_t i) { c->index_ = i; });
    for (RigidBody2D* b : bodies_)
        if (b) b->SyncFromObject();
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (CircleCollider2D* c = colliders_[i]; c && !c->isTrigger_) RefreshFixture(*c);
    FindTriggerContacts();
    world_->Step(dt, 6, 2);
    for (RigidBody2D* b : bodies_)
        if (b) b->SyncToObject();
    Deliver();
}

// Removed entries leave holes that are closed, keeping the order, once they are half of the list.
template <class T, class Reindex>
void PhysicsWorld::Compact(std::vector<T*>& list, size_t& holes, Reindex reindex) {
    if (holes * 2 <= list.size()) return;
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) reindex(list[i], i);
    holes = 0;
}

void PhysicsWorld::AddBody(RigidBody2D& body) {
    if (body.index_ < bodies_.size() && bodies_[body.index_] == &body) return;
    body.index_ = bodies_.size();
    bodies_.push_back(&body);
}

void PhysicsWorld::RemoveBody(RigidBody2D& body) {
    // The body's fixtures go with it; only its own colliders need to know.
    if (body.body_)
        for (b2Fixture* f = body.body_->GetFixtureList(); f; f = f->GetNext())
            if (auto* c = reinterpret_cast<CircleCollider2D*>(f->GetUserData().pointer)) c->fixture_ = nullptr;
    if (body.index_ < bodies_.size() && bodies_[body.index_] == &body) {
        bodies_[body.index_] = nullptr;
        ++bodyHoles_;
    }
}

void PhysicsWorld::AddCollider(CircleCollider2D& collider) {
    if (collider.registered_) return;
    collider.registered_ = true;
    collider.index_ = colliders_.size();
    colliders_.push_back(&collider);
    if (!collider.isTrigger_) RefreshFixture(collider);
}

void PhysicsWorld::RemoveCollider(CircleCollider2D& collider) {
    DestroyFixture(collider);
    DestroyStaticBody(collider);
    grid_.Remove(collider);
    collider.registered_ = false;
    if (collider.index_ < colliders_.size() && colliders_[collider.index_] == &collider) {
        colliders_[collider.index_] = nullptr;
        ++colliderHoles_;
    }
    // Its contacts end without a word.
    std::erase_if(pending_, [&](const Contact& c) { return c.pair.a == &collider || c.pair.b == &collider; });
    if (collider.touches_ > 0)
        std::erase_if(touching_, [&](const Pair& p) {
            if (p.a != &collider && p.b != &collider) return false;
            --(p.a == &collider ? p.b : p.a)->touches_;
            return true;
        });
    collider.touches_ = 0;
}

void PhysicsWorld::Retype(CircleCollider2D& collider) {
    if (!collider.registered_) return;
    if (collider.isTrigger_) {
        DestroyFixture(collider);
        DestroyStaticBody(collider);
    } else {
        RefreshFixture(collider);
    }
}

void PhysicsWorld::DestroyStaticBody(CircleCollider2D& collider) {
    if (!collider.staticBody_) return;
    world_->DestroyBody(collider.staticBody_);
    collider.staticBody_ = nullptr;
}

void PhysicsWorld::DestroyFixture(CircleCollider2D& collider) {
    if (!collider.fixture_) return;
    b2Body* body = collider.fixture_->GetBody();
    b2Fixture* fixture = collider.fixture_;
    collider.fixture_ = nullptr;
    body->DestroyFixture(fixture);
}

b2Body* PhysicsWorld::StaticBodyFor(CircleCollider2D& collider) {
    Vec3 p = collider.Object().Position();
    if (!collider.staticBody_) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        collider.staticBody_ = world_->CreateBody(&def);
    } else if (collider.staticBody_->GetPosition() != b2Vec2(p.x, p.y)) {
        collider.staticBody_->SetTransform(b2Vec2(p.x, p.y), 0);
    }
    return collider.staticBody_;
}

// Only colliders whose transform, size or body moved since their last refresh are worked on.
void PhysicsWorld::RefreshFixture(CircleCollider2D& collider) {
    if (collider.fixture_ && collider.InSync()) return;
    SyncFixture(collider);
    if (collider.fixture_) collider.MarkSynced();
}

void PhysicsWorld::SyncFixture(CircleCollider2D& collider) {
    RigidBody2D* rb = collider.body_;
    b2Body* body = rb ? rb->body_ : StaticBodyFor(collider);
    if (!body) {
        DestroyFixture(collider);
        return;
    }
    if (collider.fixture_ && collider.fixture_->GetBody() != body) DestroyFixture(collider);

    Vec2 center = collider.WorldCenter();
    float radius = std::max(collider.WorldRadius(), 0.001f);
    b2Vec2 local(center.x - body->GetPosition().x, center.y - body->GetPosition().y);

    if (!collider.fixture_) {
        b2CircleShape shape;
        shape.m_p = local;
        shape.m_radius = radius;
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 0;
        def.friction = 0;
        def.filter.categoryBits = collider.category_;
        def.filter.maskBits = collider.mask_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
        collider.fixture_ = body->CreateFixture(&def);
        if (rb && body->GetType() == b2_dynamicBody) rb->ApplyMass();
        collider.shapeCenter_ = {local.x, local.y};
        collider.shapeRadius_ = radius;
        return;
    }
    if (std::fabs(collider.shapeCenter_.x - local.x) > 1e-6f || std::fabs(collider.shapeCenter_.y - local.y) > 1e-6f ||
        std::fabs(collider.shapeRadius_ - radius) > 1e-6f) {
        auto* shape = static_cast<b2CircleShape*>(collider.fixture_->GetShape());
        shape->m_p = local;
        shape->m_radius = radius;
        collider.shapeCenter_ = {local.x, local.y};
        collider.shapeRadius_ = radius;
        // Re-synchronising the transform refreshes the broad-phase box of the changed shape.
        body->SetTransform(body->GetPosition(), body->GetAngle());
    }
}

// A circle takes part while its body is in the simulation (or it has none); it is moved in the grid
// only when its transform, size or offset changed.
void PhysicsWorld::PlaceInGrid(CircleCollider2D& c) {
    RigidBody2D* rb = c.body_;
    if (rb && (!rb->body_ || !rb->simulated_)) {
        grid_.Remove(c);
        return;
    }
    uint64_t stamp = c.Object().TransformStamp();
    if (c.gridCells_.listed && c.gridStamp_ == stamp && c.gridRadius_ == c.radius_ && c.gridOffset_ == c.offset_) return;
    c.center_ = c.WorldCenter();
    c.worldRadius_ = std::max(c.WorldRadius(), 0.001f);
    grid_.Place(c, c.center_, c.worldRadius_);
    c.gridStamp_ = stamp;
    c.gridRadius_ = c.radius_;
    c.gridOffset_ = c.offset_;
}

// Both listed; `a` moves (its body is dynamic or kinematic).
bool PhysicsWorld::Touch(const CircleCollider2D& a, const CircleCollider2D& b) const {
    if (!a.isTrigger_ && !b.isTrigger_) return false;
    if ((a.mask_ & b.category_) == 0 || (b.mask_ & a.category_) == 0) return false;
    if (a.body_ == b.body_) return false;
    // Circles that just meet touch, within Box2D's own overlap tolerance.
    Vec2 d = a.center_ - b.center_;
    float reach = a.worldRadius_ + b.worldRadius_ + 10 * std::numeric_limits<float>::epsilon();
    return d.SqrLength() < reach * reach;
}

namespace {
bool Moves(const CircleCollider2D& c) {
    const RigidBody2D* rb = c.AttachedBody();
    return rb && rb->BodyType() != RigidBody2D::Type::Static;
}
bool BySerial(const CircleCollider2D* a1, const CircleCollider2D* b1, const CircleCollider2D* a2,
              const CircleCollider2D* b2) {
    return a1->Serial() != a2->Serial() ? a1->Serial() < a2->Serial() : b1->Serial() < b2->Serial();
}
}  // namespace

// Every circle that moves looks for its neighbours in the grid; the pairs touching now are compared
// with those touching at the last step, in serial order, and each change becomes a contact.
void PhysicsWorld::FindTriggerContacts() {
    uint16_t triggerCategories = 0;
    for (CircleCollider2D* c : colliders_) {
        if (!c) continue;
        PlaceInGrid(*c);
        if (c->isTrigger_ && c->gridCells_.listed) triggerCategories |= c->category_;
    }
    found_.clear();
    for (CircleCollider2D* c : colliders_) {
        if (!c || !c->gridCells_.listed || !Moves(*c)) continue;
        if (!c->isTrigger_ && (c->mask_ & triggerCategories) == 0) continue;  // no trigger it could meet
        near_.clear();
        grid_.Near(*c, near_);
        for (CircleCollider2D* o : near_) {
            if (Moves(*o) && o->serial_ < c->serial_) continue;  // found from its side
            if (Touch(*c, *o)) found_.push_back(c->serial_ < o->serial_ ? Pair{c, o} : Pair{o, c});
        }
    }
    std::sort(found_.begin(), found_.end(), [](const Pair& l, const Pair& r) { return BySerial(l.a, l.b, r.a, r.b); });
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < found_.size()) {
        if (j == found_.size() || (i < touching_.size() && BySerial(touching_[i].a, touching_[i].b, found_[j].a, found_[j].b))) {
            const Pair& ended = touching_[i++];
            --ended.a->touches_;
            --ended.b->touches_;
            pending_.push_back({ended, false});
        } else if (i == touching_.size() || BySerial(found_[j].a, found_[j].b, touching_[i].a, touching_[i].b)) {
            const Pair& began = found_[j++];
            ++began.a->touches_;
            ++began.b->touches_;
            pending_.push_back({began, true});
        } else {
            ++i;
            ++j;
        }
    }
    std::swap(touching_, found_);
}

void PhysicsWorld::Deliver() {
    std::vector<Contact> contacts = std::exchange(pending_, {});
    auto notify = [](CircleCollider2D& self, CircleCollider2D& other, bool begin) {
        SceneObject& object = self.Object();
        for (size_t i = 0; i < object.Components().size(); ++i) {
            Component* c = object.Components()[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            if (begin)
                c->OnTriggerEnter(other);
            else
                c->OnTriggerExit(other);
        }
    };
    // A handler may take either circle out of the world.
    for (const Contact& c : contacts) {
        if (!c.pair.a->registered_ || !c.pair.b->registered_) continue;
        notify(*c.pair.a, *c.pair.b, c.begin);
        if (!c.pair.a->registered_ || !c.pair.b->registered_) continue;
        notify(*c.pair.b, *c.pair.a, c.begin);
    }
}

}  // namespace engine
