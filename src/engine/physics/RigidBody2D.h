#pragma once
// A 2D rigid body bridged to Box2D. Its object's position follows the simulation after each step; a
// position written by game code is taken over by the body before the next step. A static body has a
// Box2D body only while it carries solid circles (or is being moved): resting bodies with triggers
// alone cost the simulation nothing. A static body has no velocity; made dynamic, it starts at rest.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class CircleCollider2D;
class SceneObject;

class alignas(64) RigidBody2D : public Component {
public:
    enum class Type : uint8_t { Dynamic, Kinematic, Static };

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // Moves the body to the point at the next physics step.
    void MovePosition(Vec2 position);
    void AddForce(Vec2 force);
    Vec2 Position() const;

    bool Simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    Type BodyType() const { return type_; }
    void SetBodyType(Type type);
    bool IsKinematic() const { return type_ == Type::Kinematic; }
    void SetKinematic(bool kinematic) { SetBodyType(kinematic ? Type::Kinematic : Type::Dynamic); }
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float Mass() const { return mass_; }
    void SetMass(float mass) {
        mass_ = mass > 0 ? mass : 1;
        massKept_ = false;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    b2Body* Body() const { return body_; }
    // Asks the cache for the lines Velocity and SetVelocity read and write, for passes that fetch ahead:
    // those of the body at `body` and of `simulated`, the Box2D body its Body() gave earlier. Both are
    // only prefetched, never read, so either may be gone by now.
    static void PrefetchVelocity(const void* body, const b2Body* simulated);

private:
    friend class PhysicsWorld;
    PhysicsWorld* World() const;
    // The Box2D body, made when first needed; null while out of the world.
    b2Body* EnsureBody(PhysicsWorld& world, Vec2 velocity);
    void DropBody(PhysicsWorld& world);
    // A static body with no solid circle is dropped from Box2D after the step.
    bool Idle() const;
    static constexpr uint64_t kNoStamp = UINT64_MAX;
    // Before a step; `stamp` is the object's transform stamp.
    void SyncFromObject(const SceneObject& object, uint64_t stamp);
    void ApplyMass();
    // Box2D nudges a body's velocity when it works its mass out again (by a zero, which can turn a -0
    // into a 0): a velocity set by code is handed over before that, as it would have been at once.
    void ApplyVelocity();
    void SyncToObject(SceneObject& object);          // after a step
    void Changed();          // tells the world to look at its circles again

    // The second line: what every step reads of a body (it does not read the component's first line).
    b2Body* body_ = nullptr;
    // The object as the step read it at its start, for the circles below it: its transform stamp, its
    // own scale, whether every object above it has unit scale, whether its own scale and turn are finite;
    // and where the Box2D body is (kept by every move of it).
    uint64_t topStamp_ = 0;
    // The object's position as the step last read or wrote it, and its transform stamp then.
    uint64_t syncedStamp_ = kNoStamp;
    Vec3 syncedPosition_{};
    Vec2 topScale_{};
    Vec2 bodyPosition_{};
    Type type_ = Type::Dynamic;
    bool inWorld_ : 1 = false;  // enabled in a scene with physics
    bool simulated_ : 1 = true;
    bool hasMoveTarget_ : 1 = false;
    bool hasPendingForce_ : 1 = false;
    bool massKept_ : 1 = false;  // the Box2D body's mass is known to be mass_
    bool topFinite_ : 1 = false;
    bool velocityPending_ : 1 = false;  // velocity_ is the Box2D body's, to be handed to it before the next step
    bool topRead_ = false;  // read by the step since its Box2D body was made
    bool unitAbove_ = false;
    float mass_ = 1;
    Vec2 pendingForce_{};
    Vec2 moveTarget_{};
    Vec2 velocity_{};
    float linearDrag_ = 0;
    std::vector<CircleCollider2D*> circles_;  // the registered colliders that follow it
    size_t index_ = SIZE_MAX;  // place in the world's list of bodies in Box2D
};

}  // namespace engine
