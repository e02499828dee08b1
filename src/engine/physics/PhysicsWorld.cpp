#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/core/Prefetch.h"
#include "engine/physics/RigidBody2D.h"

// Box2D times each part of every step for its profile (two clock reads per part), which nothing here
// reads. These definitions take the place of the library's (its calls go through the dynamic linker),
// so a step reads no clock.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }

namespace engine {
namespace {
// An object whose own scale and turn are finite maps its origin to its position.
bool FiniteTurnAndScale(const SceneObject& o) {
    Vec3 s = o.LocalScale();
    return std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(o.LocalRotation());
}

// WorldCenter() and WorldRadius() of a circle on `o`, its object, without reading the component's
// first line.
Vec2 CenterOn(const CircleCollider2D& c, const SceneObject& o) {
    Vec2 offset = c.Offset();
    return o.TransformPoint(Vec3{offset.x, offset.y, 0}).xy();
}
float RadiusOn(const CircleCollider2D& c, const SceneObject& o) {
    Vec3 s = o.LossyScale();
    return c.Radius() * std::max(std::fabs(s.x), std::fabs(s.y));
}

// The step's passes walk lists of pointers into memory that is cold once there are thousands of
// bodies. Each pass asks for the lines of the entry 2k places ahead (what its record points to), and
// for what the entry k places ahead points to in turn (its own lines have arrived by then), so the
// misses of several entries overlap. Short lists stay in the cache from one step to the next: they are
// walked without asking.
constexpr size_t kFetchAhead = 4;
constexpr size_t kFetchFrom = 128;

template <class List, class Far, class Near>
void FetchAhead(const List& list, size_t i, Far far, Near near) {
    if (i + 2 * kFetchAhead < list.size())
        if (list[i + 2 * kFetchAhead].circle) far(list[i + 2 * kFetchAhead]);
    if (i + kFetchAhead < list.size())
        if (const CircleCollider2D* c = list[i + kFetchAhead].circle) near(*c);
}
}  // namespace

// The body's line a step reads (its fields from body_ on; the lists hold its object).
void PhysicsWorld::FetchComponent(const RigidBody2D& b) { Prefetch(&b.body_); }

// A moving circle's record: the collider's step fields (a trigger's line, a solid's two), its object's
// first line (the chain, its stamp and local values) and its body (as it was when listed: only ever
// fetched, never read).
void PhysicsWorld::FetchCircle(const Moving& m, bool solid) {
    const CircleCollider2D& c = *m.circle;
    const char* from = reinterpret_cast<const char*>(&c.body_);
    const char* to = solid ? reinterpret_cast<const char*>(&c.dirty_ + 1) : reinterpret_cast<const char*>(&c.registered_ + 1);
    PrefetchLines(from, static_cast<size_t>(to - from));
    Prefetch(m.object);
    if (m.body) FetchComponent(*m.body);
}

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    world_->SetAllowSleeping(false);
    // Discrete collision, as 2D engines do by default: the arena's fighters are slow next to its walls.
    world_->SetContinuousPhysics(false);
}

PhysicsWorld::~PhysicsWorld() {
    auto forget = [](CircleCollider2D* c) {
        c->fixture_ = nullptr;
        c->fixtureBody_ = nullptr;
        c->staticBody_ = nullptr;
        c->registered_ = false;
        c->touches_ = 0;
        c->gridId_ = TriggerGrid::kNone;
        c->role_ = CircleCollider2D::Role::None;
        c->dirty_ = false;
    };
    for (const Still& s : still_) forget(s.circle);
    for (const Moving& m : movingTriggers_) forget(m.circle);
    for (const Solid& s : movingSolids_)
        if (s.circle) forget(s.circle);
    for (const Body& b : bodies_)
        if (b.rb) b.rb->body_ = nullptr;
}

void PhysicsWorld::Categories::Add(uint16_t category, int n) {
    for (int bit = 0; bit < 16; ++bit) {
        if ((category & (1u << bit)) == 0) continue;
        count[bit] += n;
        if (count[bit] > 0)
            bits = static_cast<uint16_t>(bits | (1u << bit));
        else
            bits = static_cast<uint16_t>(bits & ~(1u << bit));
    }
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
    ++steps_;
    CompactBodies();
    if (solidHoles_ * 2 > movingSolids_.size()) {
        std::erase_if(movingSolids_, [](const Solid& s) { return !s.circle; });
        solidHoles_ = 0;
    }
    above_.parent = nullptr;
    const bool fetch = bodies_.size() >= kFetchFrom;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (fetch) FetchBodyAhead(i, false);
        if (RigidBody2D* b = bodies_[i].rb) {
            ReadTop(*b, *bodies_[i].object);
            b->topRead_ = true;
            b->SyncFromObject(*bodies_[i].object, b->topStamp_);
        }
    }
    PollStill();
    std::swap(dirty_, working_);
    for (CircleCollider2D* c : working_)
        if (c) c->dirty_ = false;
    refreshing_ = true;
    RefreshSolids();
    PlaceTriggers();
    refreshing_ = false;
    working_.clear();
    FindTriggerContacts();
    world_->Step(dt, 6, 2);
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (fetch) FetchBodyAhead(i, true);
        RigidBody2D* b = bodies_[i].rb;
        if (!b) continue;
        b->SyncToObject(*bodies_[i].object);
        if (b->Idle()) b->DropBody(*this);
    }
    Deliver();
}

// Removed bodies leave holes that are closed, keeping the order, once they are half of the list.
void PhysicsWorld::CompactBodies() {
    if (bodyHoles_ * 2 <= bodies_.size()) return;
    std::erase_if(bodies_, [](const Body& b) { return !b.rb; });
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i].rb->index_ = i;
    bodyHoles_ = 0;
}

// The body pass asks for the lines of the body a few places ahead: what the step reads of its
// component and its object, and its Box2D body: whole before the step (the pass reads it only when it
// moves or pushes it, but Box2D's step reads all of it soon after), its transform after.
void PhysicsWorld::FetchBodyAhead(size_t i, bool moving) const {
    if (i + 2 * kFetchAhead >= bodies_.size()) return;
    const Body& b = bodies_[i + 2 * kFetchAhead];
    if (!b.rb) return;
    FetchComponent(*b.rb);
    if (!moving) Prefetch(&b.rb->velocity_);  // handed to the Box2D body before the step
    PrefetchLines(b.body, moving ? 32 : sizeof(b2Body));
    b.object->PrefetchTransform(moving);
}

void PhysicsWorld::AddBody(RigidBody2D& body) {
    if (body.index_ < bodies_.size() && bodies_[body.index_].rb == &body) return;
    body.index_ = bodies_.size();
    bodies_.push_back({&body, body.body_, &body.Object()});
}

void PhysicsWorld::RemoveBody(RigidBody2D& body) {
    // The body's fixtures go with it; only its own colliders need to know.
    if (body.body_)
        for (b2Fixture* f = body.body_->GetFixtureList(); f; f = f->GetNext())
            if (auto* c = reinterpret_cast<CircleCollider2D*>(f->GetUserData().pointer)) {
                c->fixture_ = nullptr;
                c->fixtureBody_ = nullptr;
            }
    if (body.index_ < bodies_.size() && bodies_[body.index_].rb == &body) {
        bodies_[body.index_] = {};
        ++bodyHoles_;
    }
    body.index_ = SIZE_MAX;
}

void PhysicsWorld::BodyChanged(RigidBody2D& body) {
    for (CircleCollider2D* c : body.circles_) MarkDirty(*c);
}

void PhysicsWorld::AddCollider(CircleCollider2D& collider) {
    if (collider.registered_) return;
    collider.registered_ = true;
    collider.joined_ = ++joins_;
    if (collider.body_) collider.body_->circles_.push_back(&collider);
    (collider.isTrigger_ ? triggerCategories_ : solidCategories_).Add(collider.category_, 1);
    MarkDirty(collider);
    if (!collider.isTrigger_) RefreshFixture(collider, collider.Object());
}

void PhysicsWorld::RemoveCollider(CircleCollider2D& collider) {
    DestroyFixture(collider);
    DestroyStaticBody(collider);
    Unlist(collider);
    if (collider.registered_) {
        (collider.isTrigger_ ? triggerCategories_ : solidCategories_).Add(collider.category_, -1);
        Unclassify(collider);
        if (collider.body_) std::erase(collider.body_->circles_, &collider);
        if (collider.dirty_) dirty_[collider.dirtyIndex_] = nullptr;
        collider.dirty_ = false;
    }
    collider.registered_ = false;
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
    (collider.isTrigger_ ? solidCategories_ : triggerCategories_).Add(collider.category_, -1);
    (collider.isTrigger_ ? triggerCategories_ : solidCategories_).Add(collider.category_, 1);
    MarkDirty(collider);
    if (collider.isTrigger_) {
        DestroyFixture(collider);
        DestroyStaticBody(collider);
    } else {
        Unlist(collider);
        RefreshFixture(collider, collider.Object());
    }
}

void PhysicsWorld::Refilter(CircleCollider2D& collider, uint16_t oldCategory) {
    Categories& categories = collider.isTrigger_ ? triggerCategories_ : solidCategories_;
    categories.Add(oldCategory, -1);
    categories.Add(collider.category_, 1);
    if (collider.gridId_ == TriggerGrid::kNone) return;
    grid_[collider.gridId_].category = collider.category_;
    grid_[collider.gridId_].mask = collider.mask_;
}

// Circles on moving bodies are looked at in every step anyway: only the others are listed.
void PhysicsWorld::MarkDirty(CircleCollider2D& collider) {
    using Role = CircleCollider2D::Role;
    if (!collider.registered_) return;
    Classify(collider);
    if (collider.dirty_ || collider.role_ == Role::MovingTrigger || collider.role_ == Role::MovingSolid) return;
    collider.dirty_ = true;
    collider.dirtyIndex_ = dirty_.size();
    dirty_.push_back(&collider);
}

// A circle on a dynamic or kinematic body is looked at every step; any other only when it moved or
// something about it changed.
void PhysicsWorld::Classify(CircleCollider2D& c) {
    using Role = CircleCollider2D::Role;
    const RigidBody2D* rb = c.body_;
    Role role = rb && rb->type_ != RigidBody2D::Type::Static ? (c.isTrigger_ ? Role::MovingTrigger : Role::MovingSolid)
                                                             : Role::Still;
    if (c.role_ == role) return;
    Unclassify(c);
    c.role_ = role;
    if (role == Role::Still) {
        c.index_ = still_.size();
        still_.push_back({&c.Object(), c.Object().TransformStamp(), &c});
        stillWatch_.Watch(c.Object());
    } else if (role == Role::MovingTrigger) {
        c.index_ = movingTriggers_.size();
        movingTriggers_.push_back({&c, &c.Object(), c.body_});
    } else {
        auto at = FindSolid(c.joined_);
        Solid solid{{&c, &c.Object(), c.body_}, c.joined_};
        if (at != movingSolids_.end() && at->joined == c.joined_ && !at->circle) {
            *at = solid;
            --solidHoles_;
        } else {
            movingSolids_.insert(at, solid);
        }
    }
}

void PhysicsWorld::Unclassify(CircleCollider2D& c) {
    using Role = CircleCollider2D::Role;
    size_t i = c.index_;
    if (c.role_ == Role::Still) {
        stillWatch_.Unwatch(c.Object());
        still_[i] = still_.back();
        still_[i].circle->index_ = i;
        still_.pop_back();
    } else if (c.role_ == Role::MovingTrigger) {
        movingTriggers_[i] = movingTriggers_.back();
        movingTriggers_[i].circle->index_ = i;
        movingTriggers_.pop_back();
    } else if (c.role_ == Role::MovingSolid) {
        for (auto at = FindSolid(c.joined_); at != movingSolids_.end() && at->joined == c.joined_; ++at)
            if (at->circle == &c) {
                at->circle = nullptr;
                ++solidHoles_;
                break;
            }
    }
    c.role_ = Role::None;
    c.index_ = SIZE_MAX;
}

// The first entry of the moving solids that did not join before `joined`.
std::vector<PhysicsWorld::Solid>::iterator PhysicsWorld::FindSolid(uint64_t joined) {
    return std::lower_bound(movingSolids_.begin(), movingSolids_.end(), joined,
                            [](const Solid& s, uint64_t j) { return s.joined < j; });
}

// A still circle is looked at again only when its transform stamp moved. Only the circles of objects
// that may have moved are asked, in the still list's order, as a walk over the whole list meets them.
void PhysicsWorld::PollStill() {
    polled_.clear();
    for (SceneObject* o : stillWatch_.TakeMoved())
        for (const auto& component : o->Components())
            if (auto* c = component->As<CircleCollider2D>(); c && c->role_ == CircleCollider2D::Role::Still)
                polled_.push_back(c);
    std::sort(polled_.begin(), polled_.end(),
              [](const CircleCollider2D* a, const CircleCollider2D* b) { return a->index_ < b->index_; });
    for (CircleCollider2D* c : polled_) {
        Still& s = still_[c->index_];
        uint64_t stamp = s.object->TransformStamp();
        if (stamp == s.stamp) continue;
        s.stamp = stamp;
        MarkDirty(*s.circle);
    }
}

// Called once the collider's fixture is gone: the shared body goes with its last fixture.
void PhysicsWorld::DestroyStaticBody(CircleCollider2D& collider) {
    if (!collider.staticBody_) return;
    collider.staticBody_ = nullptr;
    if (ground_ && !ground_->GetFixtureList()) {
        world_->DestroyBody(ground_);
        ground_ = nullptr;
    }
}

void PhysicsWorld::DestroyFixture(CircleCollider2D& collider) {
    if (!collider.fixture_) return;
    b2Body* body = collider.fixtureBody_;
    b2Fixture* fixture = collider.fixture_;
    collider.fixture_ = nullptr;
    collider.fixtureBody_ = nullptr;
    auto* rb = reinterpret_cast<RigidBody2D*>(body->GetUserData().pointer);
    if (rb) rb->ApplyVelocity();
    body->DestroyFixture(fixture);  // works the body's mass out again
    if (rb) rb->massKept_ = false;
}

// Circles without a rigid body share one static body at the origin: each is a fixture placed where the
// circle is, and Box2D's steps walk one body for them all.
b2Body* PhysicsWorld::StaticBodyFor(CircleCollider2D& collider) {
    if (!ground_) {
        b2BodyDef def;
        def.type = b2_staticBody;
        ground_ = world_->CreateBody(&def);
    }
    collider.staticBody_ = ground_;
    return ground_;
}

// Fixtures of the moving solids and of the still ones that changed, in joining order; notes which moving
// ones search for triggers.
void PhysicsWorld::RefreshSolids() {
    using Role = CircleCollider2D::Role;
    dirtySolids_.clear();
    for (CircleCollider2D* c : working_)
        if (c && c->registered_ && !c->isTrigger_ && c->role_ != Role::MovingSolid) dirtySolids_.push_back(c);
    std::sort(dirtySolids_.begin(), dirtySolids_.end(),
              [](const CircleCollider2D* a, const CircleCollider2D* b) { return a->joined_ < b->joined_; });
    searchingSolids_.clear();
    size_t i = 0, j = 0;
    const bool fetch = movingSolids_.size() >= kFetchFrom;
    while (i < dirtySolids_.size() || j < movingSolids_.size()) {
        if (fetch) {
            FetchAhead(movingSolids_, j, [](const Moving& m) { FetchCircle(m, true); },
                       [](const CircleCollider2D& c) {
                           if (c.fixture_) Prefetch(c.fixture_);
                       });
        }
        if (j < movingSolids_.size() && (i == dirtySolids_.size() || movingSolids_[j].joined < dirtySolids_[i]->joined_)) {
            if (CircleCollider2D* c = movingSolids_[j].circle) RefreshMovingSolid(*c, *movingSolids_[j].object);
            ++j;
        } else {
            CircleCollider2D& c = *dirtySolids_[i++];
            RefreshFixture(c, c.Object());
        }
    }
}

// A moving solid's refresh touches only itself and its own body, so whether it searches is known now.
void PhysicsWorld::RefreshMovingSolid(CircleCollider2D& c, const SceneObject& object) {
    RefreshFixture(c, object);
    const RigidBody2D* rb = c.body_;
    if (c.fixture_ && rb->inWorld_ && rb->simulated_ && (c.mask_ & triggerCategories_.bits) != 0)
        searchingSolids_.push_back(&c);
}

// Only colliders whose transform, size or body moved since their last refresh are worked on.
void PhysicsWorld::RefreshFixture(CircleCollider2D& collider, const SceneObject& object) {
    uint64_t stamp = StampOf(collider, object);
    if (collider.fixture_) {
        const b2Body* body = collider.body_ ? collider.body_->body_ : collider.staticBody_;
        if (body && collider.InSync(stamp, BodyPosition(collider, *body))) return;
    }
    SyncFixture(collider, object);
    if (collider.fixture_) collider.MarkSynced(stamp, BodyPosition(collider, *collider.fixtureBody_));
}

// Where a circle's Box2D body is: while the step refreshes, as its start left it.
Vec2 PhysicsWorld::BodyPosition(const CircleCollider2D& c, const b2Body& body) const {
    if (TopRead(c)) return c.body_->bodyPosition_;
    b2Vec2 p = body.GetPosition();
    return {p.x, p.y};
}

void PhysicsWorld::SyncFixture(CircleCollider2D& collider, const SceneObject& object) {
    RigidBody2D* rb = collider.body_;
    b2Body* body = rb ? rb->EnsureBody(*this, {}) : StaticBodyFor(collider);
    if (!body) {
        DestroyFixture(collider);
        return;
    }
    if (collider.fixture_ && collider.fixtureBody_ != body) DestroyFixture(collider);

    float radius = std::max(RadiusOf(collider, object), 0.001f);
    Vec2 origin = BodyPosition(collider, *body);
    // A circle at its body's origin that only moved with its body keeps its shape. Whether it did is
    // decided on values equal to the exact ones; a shape that changed is worked out exactly.
    if (collider.fixture_ && AtBodyOrigin(collider, object)) {
        Vec2 center = rb->syncedPosition_.xy();
        if (!ShapeChanged(collider, {center.x - origin.x, center.y - origin.y}, radius)) {
            collider.center_ = center;
            collider.worldRadius_ = radius;
            return;
        }
    }
    Vec2 center = CenterOn(collider, object);
    collider.center_ = center;
    collider.worldRadius_ = radius;
    b2Vec2 local(center.x - origin.x, center.y - origin.y);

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
        if (rb) rb->ApplyVelocity();
        collider.fixture_ = body->CreateFixture(&def);
        collider.fixtureBody_ = body;
        if (rb) rb->massKept_ = false;
        if (rb && body->GetType() == b2_dynamicBody) rb->ApplyMass();
        collider.shapeCenter_ = {local.x, local.y};
        collider.shapeRadius_ = radius;
        return;
    }
    if (ShapeChanged(collider, {local.x, local.y}, radius)) {
        auto* shape = static_cast<b2CircleShape*>(collider.fixture_->GetShape());
        shape->m_p = local;
        shape->m_radius = radius;
        collider.shapeCenter_ = {local.x, local.y};
        collider.shapeRadius_ = radius;
        // Re-synchronising the transform refreshes the broad-phase box of the changed shape.
        body->SetTransform(body->GetPosition(), body->GetAngle());
    }
}

bool PhysicsWorld::ShapeChanged(const CircleCollider2D& c, Vec2 local, float radius) {
    return std::fabs(c.shapeCenter_.x - local.x) > 1e-6f || std::fabs(c.shapeCenter_.y - local.y) > 1e-6f ||
           std::fabs(c.shapeRadius_ - radius) > 1e-6f;
}

// While the step refreshes its circles, a body in Box2D holds its object's position as read at the
// start of the step. A circle with no offset, whose objects up to the body's lie at their parents'
// origins (with finite scales and turns), is then centred on that position: the transform of the
// origin through those objects gives a value equal to it (it may differ only in the sign of a zero).
bool PhysicsWorld::AtBodyOrigin(const CircleCollider2D& c, const SceneObject& object) const {
    if (!TopRead(c) || c.offset_ != Vec2{}) return false;
    const SceneObject* top = c.bodyObject_;
    for (const SceneObject* o = &object; o != top; o = o->Parent()) {
        if (!o || !FiniteTurnAndScale(*o)) return false;
        Vec3 p = o->LocalPosition();
        if (p.x != 0 || p.y != 0) return false;
    }
    return c.body_->topFinite_;
}

// What the circles below a body's object will ask of it during the step. Bodies under one parent
// share the walk above it (nothing moves objects while the step reads them).
void PhysicsWorld::ReadTop(RigidBody2D& b, const SceneObject& o) {
    const SceneObject* parent = o.Parent();
    if (!above_.parent || parent != above_.parent) {
        above_ = {parent, 0, true};
        for (const SceneObject* a = parent; a; a = a->Parent()) {
            above_.stamp = std::max(above_.stamp, a->OwnTransformStamp());
            Vec3 s = a->LocalScale();
            above_.unit = above_.unit && s.x == 1 && s.y == 1;
        }
    }
    Vec3 scale = o.LocalScale();
    b.topScale_ = scale.xy();
    b.topFinite_ = FiniteTurnAndScale(o);
    b.topStamp_ = std::max(o.OwnTransformStamp(), above_.stamp);
    b.unitAbove_ = above_.unit;
}

// While the step refreshes its circles, what it read of a body's object at its start still holds
// (nothing moves objects meanwhile).
bool PhysicsWorld::TopRead(const CircleCollider2D& c) const {
    const RigidBody2D* rb = c.body_;
    return refreshing_ && rb && rb->body_ && rb->topRead_;
}

// TransformStamp() of the circle's object: the largest own stamp from it up to its body's object, then
// the stamp of that object (and so of all above it). The walk meets the body's object unless the
// circle's object was moved out from under it.
uint64_t PhysicsWorld::StampOf(const CircleCollider2D& c, const SceneObject& object) const {
    if (!TopRead(c)) return object.TransformStamp();
    const SceneObject* top = c.bodyObject_;
    uint64_t stamp = c.body_->topStamp_;
    for (const SceneObject* o = &object; o != top; o = o->Parent()) {
        if (!o) return object.TransformStamp();
        stamp = std::max(stamp, o->OwnTransformStamp());
    }
    return stamp;
}

// WorldRadius() of the circle: the world scale is the product of the scales from its object up to the
// body's object, in the same order; the unit scales above that leave it as it is.
float PhysicsWorld::RadiusOf(const CircleCollider2D& c, const SceneObject& object) const {
    if (!TopRead(c) || !c.body_->unitAbove_) return RadiusOn(c, object);
    const SceneObject* top = c.bodyObject_;
    const SceneObject* o = &object;
    if (o == top) return c.radius_ * std::max(std::fabs(c.body_->topScale_.x), std::fabs(c.body_->topScale_.y));
    Vec3 s = o->LocalScale();
    for (o = o->Parent(); o != top; o = o->Parent()) {
        if (!o) return RadiusOn(c, object);
        s = Vec3::Scale(s, o->LocalScale());
    }
    Vec2 top2 = c.body_->topScale_;
    return c.radius_ * std::max(std::fabs(s.x * top2.x), std::fabs(s.y * top2.y));
}

// Triggers on moving bodies are placed every step and search; still ones only when they changed.
void PhysicsWorld::PlaceTriggers() {
    using Role = CircleCollider2D::Role;
    for (CircleCollider2D* c : working_)
        if (c && c->registered_ && c->isTrigger_ && c->role_ == Role::Still) PlaceInGrid(*c, c->Object());
    searchingTriggers_.clear();
    const bool fetch = movingTriggers_.size() >= kFetchFrom;
    for (size_t i = 0; i < movingTriggers_.size(); ++i) {
        if (fetch) {
            FetchAhead(movingTriggers_, i, [](const Moving& m) { FetchCircle(m, false); },
                       [this](const CircleCollider2D& c) {
                           if (c.gridId_ != TriggerGrid::kNone) grid_.Prefetch(c.gridId_);
                       });
        }
        CircleCollider2D* c = movingTriggers_[i].circle;
        PlaceInGrid(*c, *movingTriggers_[i].object);
        if (c->gridId_ != TriggerGrid::kNone) searchingTriggers_.push_back(c->gridId_);
    }
}

// A trigger takes part while its body is in the simulation (or it has none); it is moved in the grid
// only when its transform, size or offset changed.
void PhysicsWorld::PlaceInGrid(CircleCollider2D& c, const SceneObject& object) {
    RigidBody2D* rb = c.body_;
    if (rb && (!rb->inWorld_ || !rb->simulated_)) {
        Unlist(c);
        return;
    }
    bool moves = rb && rb->type_ != RigidBody2D::Type::Static;
    if (moves != c.gridMoves_ && c.gridId_ != TriggerGrid::kNone) grid_[c.gridId_].moves = moves;
    c.gridMoves_ = moves;
    uint64_t stamp = StampOf(c, object);
    bool listed = c.gridId_ != TriggerGrid::kNone;
    if (listed && c.keptStamp_ == stamp && c.keptRadius_ == c.radius_ && c.keptOffset_ == c.offset_) return;
    Vec2 center = AtBodyOrigin(c, object) ? c.body_->syncedPosition_.xy() : TriggerCenter(c, object);
    float radius = std::max(RadiusOf(c, object), 0.001f);
    if (listed) {
        grid_.Move(c.gridId_, center, radius);
    } else {
        c.center_ = center;
        c.worldRadius_ = radius;
        c.gridId_ = grid_.Add(AsCircle(c, moves));
    }
    c.keptStamp_ = stamp;
    c.keptRadius_ = c.radius_;
    c.keptOffset_ = c.offset_;
}

// A trigger's centre meets radii and other centres only in sums and differences (its cells, its
// contact tests). Without an offset the object's position, kept with its transform stamp, stands for
// the transformed origin: the two are equal, differing at most in the sign of a zero, which no sum or
// difference with a non-zero value keeps, so both give the same cells and the same contacts.
Vec2 PhysicsWorld::TriggerCenter(const CircleCollider2D& c, const SceneObject& object) {
    return c.offset_ == Vec2{} && FiniteTurnAndScale(object) ? object.Position().xy() : CenterOn(c, object);
}

void PhysicsWorld::Unlist(CircleCollider2D& c) {
    if (c.gridId_ == TriggerGrid::kNone) return;
    grid_.Remove(c.gridId_);
    c.gridId_ = TriggerGrid::kNone;
}

TriggerGrid::Circle PhysicsWorld::AsCircle(CircleCollider2D& c, bool moves) {
    Circle circle;
    circle.center = c.center_;
    circle.radius = c.worldRadius_;
    circle.category = c.category_;
    circle.mask = c.mask_;
    circle.moves = moves;
    circle.owner = c.body_;
    circle.serial = c.serial_;
    circle.collider = &c;
    return circle;
}

// At least one of the two is a trigger; `a` moves.
bool PhysicsWorld::Touch(const Circle& a, const Circle& b) const {
    if ((a.mask & b.category) == 0 || (b.mask & a.category) == 0) return false;
    if (a.owner == b.owner) return false;
    // Circles that just meet touch, within Box2D's own overlap tolerance.
    Vec2 d = a.center - b.center;
    float reach = a.radius + b.radius + 10 * std::numeric_limits<float>::epsilon();
    return d.SqrLength() < reach * reach;
}

void PhysicsWorld::Found(const Circle& a, const Circle& b) {
    if (a.serial < b.serial)
        found_.push_back({a.collider, b.collider, a.serial, b.serial});
    else
        found_.push_back({b.collider, a.collider, b.serial, a.serial});
}

// Solids that sit still, found by a moving trigger through Box2D's own broad phase (moving solids look
// for triggers themselves).
void PhysicsWorld::FindSolidsNear(const Circle& trigger) {
    struct Query final : b2QueryCallback {
        PhysicsWorld& world;
        const Circle& trigger;
        Query(PhysicsWorld& w, const Circle& t) : world(w), trigger(t) {}
        bool ReportFixture(b2Fixture* fixture) override {
            auto* c = reinterpret_cast<CircleCollider2D*>(fixture->GetUserData().pointer);
            if (!c || c->isTrigger_) return true;
            if (c->body_ && c->body_->type_ != RigidBody2D::Type::Static) return true;
            Circle solid = AsCircle(*c, false);
            if (world.Touch(trigger, solid)) world.Found(trigger, solid);
            return true;
        }
    } query(*this, trigger);
    b2AABB box;
    box.lowerBound.Set(trigger.center.x - trigger.radius, trigger.center.y - trigger.radius);
    box.upperBound.Set(trigger.center.x + trigger.radius, trigger.center.y + trigger.radius);
    world_->QueryAABB(&query, box);
}

// Every circle that moves looks for its neighbours; the pairs touching now are compared with those
// touching at the last step, in serial order, and each change becomes a contact.
void PhysicsWorld::FindTriggerContacts() {
    found_.clear();
    const bool fetch = searchingTriggers_.size() >= kFetchFrom;
    for (size_t i = 0; i < searchingTriggers_.size(); ++i) {
        if (fetch) {
            if (i + 2 * kFetchAhead < searchingTriggers_.size()) grid_.Prefetch(searchingTriggers_[i + 2 * kFetchAhead]);
            if (i + kFetchAhead < searchingTriggers_.size()) grid_.PrefetchCells(grid_[searchingTriggers_[i + kFetchAhead]].cells);
        }
        TriggerGrid::Id id = searchingTriggers_[i];
        const Circle& m = grid_[id];
        grid_.ForEachNear(m.cells, id, [&](TriggerGrid::Id o) {
            const Circle& other = grid_[o];
            if (other.moves && other.serial < m.serial) return;  // found from its side
            if (Touch(m, other)) Found(m, other);
        });
        if ((m.mask & solidCategories_.bits) != 0) FindSolidsNear(m);
    }
    for (CircleCollider2D* c : searchingSolids_) {
        Circle solid = AsCircle(*c, true);
        grid_.ForEachNear(grid_.Span(solid.center, solid.radius), TriggerGrid::kNone, [&](TriggerGrid::Id o) {
            if (Touch(solid, grid_[o])) Found(solid, grid_[o]);
        });
    }
    auto before = [](const Pair& l, const Pair& r) {
        return l.serialA != r.serialA ? l.serialA < r.serialA : l.serialB < r.serialB;
    };
    std::sort(found_.begin(), found_.end(), before);
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < found_.size()) {
        if (j == found_.size() || (i < touching_.size() && before(touching_[i], found_[j]))) {
            const Pair& ended = touching_[i++];
            --ended.a->touches_;
            --ended.b->touches_;
            pending_.push_back({ended, false});
        } else if (i == touching_.size() || before(found_[j], touching_[i])) {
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
    delivering_.clear();
    std::swap(delivering_, pending_);
    const std::vector<Contact>& contacts = delivering_;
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
