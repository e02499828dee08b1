#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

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

// Box2D reports contacts while the world is locked; they are queued and delivered after the step.
class PhysicsWorld::ContactQueue : public b2ContactListener {
public:
    explicit ContactQueue(std::vector<Pair>& out) : out_(out) {}
    void BeginContact(b2Contact* contact) override { Push(contact, true); }
    void EndContact(b2Contact* contact) override { Push(contact, false); }

private:
    void Push(b2Contact* contact, bool begin) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        auto* a = reinterpret_cast<CircleCollider2D*>(fa->GetUserData().pointer);
        auto* b = reinterpret_cast<CircleCollider2D*>(fb->GetUserData().pointer);
        if (a && b) out_.push_back({a, b, begin});
    }
    std::vector<Pair>& out_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))), contacts_(std::make_unique<ContactQueue>(pending_)) {
    world_->SetAllowSleeping(false);
    // Discrete collision, as 2D engines do by default: the arena's fighters are slow next to its walls.
    world_->SetContinuousPhysics(false);
    world_->SetContactListener(contacts_.get());
}

PhysicsWorld::~PhysicsWorld() {
    world_->SetContactListener(nullptr);
    for (CircleCollider2D* c : colliders_) {
        if (!c) continue;
        c->fixture_ = nullptr;
        c->staticBody_ = nullptr;
        c->registered_ = false;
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
        if (CircleCollider2D* c = colliders_[i]) RefreshFixture(*c);
    world_->Step(dt, 6, 2);
    for (RigidBody2D* b : bodies_)
        if (b) b->SyncToObject();
    FindKinematicContacts();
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
    RefreshFixture(collider);
}

void PhysicsWorld::RemoveCollider(CircleCollider2D& collider) {
    DestroyFixture(collider);
    if (collider.staticBody_) {
        world_->DestroyBody(collider.staticBody_);
        collider.staticBody_ = nullptr;
    }
    collider.registered_ = false;
    if (collider.index_ < colliders_.size() && colliders_[collider.index_] == &collider) {
        colliders_[collider.index_] = nullptr;
        ++colliderHoles_;
    }
    std::erase_if(pending_, [&](const Pair& p) { return p.a == &collider || p.b == &collider; });
    if (collider.kinematicPairs_ > 0)
        std::erase_if(kinematicTouching_, [&](const auto& p) { return p.first == &collider || p.second == &collider; });
    collider.kinematicPairs_ = 0;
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
        def.isSensor = collider.isTrigger_;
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

bool PhysicsWorld::BySerial::operator()(const std::pair<CircleCollider2D*, CircleCollider2D*>& l,
                                        const std::pair<CircleCollider2D*, CircleCollider2D*>& r) const {
    return std::pair{l.first->Serial(), l.second->Serial()} < std::pair{r.first->Serial(), r.second->Serial()};
}

void PhysicsWorld::FindKinematicContacts() {
    struct Query : b2QueryCallback {
        b2Fixture* self = nullptr;
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* other) override {
            b2Body* body = other->GetBody();
            if (body == self->GetBody() || body->GetType() == b2_dynamicBody || !body->IsEnabled()) return true;
            if (!self->IsSensor() && !other->IsSensor()) return true;
            const b2Filter& a = self->GetFilterData();
            const b2Filter& b = other->GetFilterData();
            if ((a.maskBits & b.categoryBits) == 0 || (b.maskBits & a.categoryBits) == 0) return true;
            if (b2TestOverlap(self->GetShape(), 0, other->GetShape(), 0, self->GetBody()->GetTransform(), body->GetTransform()))
                found.push_back(other);
            return true;
        }
    };
    TouchingSet touching;
    for (RigidBody2D* rb : bodies_) {
        b2Body* body = rb ? rb->body_ : nullptr;
        if (!body || body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Query query;
            query.self = f;
            world_->QueryAABB(&query, f->GetAABB(0));
            auto* a = reinterpret_cast<CircleCollider2D*>(f->GetUserData().pointer);
            for (b2Fixture* g : query.found) {
                auto* b = reinterpret_cast<CircleCollider2D*>(g->GetUserData().pointer);
                if (a && b) touching.insert(a->Serial() < b->Serial() ? std::pair{a, b} : std::pair{b, a});
            }
        }
    }
    for (const auto& p : touching)
        if (!kinematicTouching_.contains(p)) pending_.push_back({p.first, p.second, true});
    for (const auto& p : kinematicTouching_) {
        if (!touching.contains(p)) pending_.push_back({p.first, p.second, false});
        p.first->kinematicPairs_ = p.second->kinematicPairs_ = 0;
    }
    for (const auto& p : touching) {
        ++p.first->kinematicPairs_;
        ++p.second->kinematicPairs_;
    }
    kinematicTouching_ = std::move(touching);
}

void PhysicsWorld::Deliver() {
    std::vector<Pair> pairs = std::exchange(pending_, {});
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
    for (const Pair& p : pairs) {
        if (!p.a->HasFixture() || !p.b->HasFixture()) continue;
        notify(*p.a, *p.b, p.begin);
        if (!p.a->HasFixture() || !p.b->HasFixture()) continue;
        notify(*p.b, *p.a, p.begin);
    }
}

}  // namespace engine
