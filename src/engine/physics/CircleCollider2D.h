#pragma once
// A circle collider or trigger. It may sit on any object of a rigid body's subtree and follows that
// object's world position (and scale) at every physics step. A solid circle is a Box2D fixture; a
// trigger lives in the physics' own grid. Trigger contacts reach the components of the objects on both
// sides after the step, on the main thread.
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/TriggerGrid.h"

class b2Fixture;
class b2Body;

namespace engine {

class RigidBody2D;
class PhysicsWorld;
class SceneObject;

class alignas(64) CircleCollider2D : public Component {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Collision filter bits: two colliders meet when each one's mask has the other's category.
    void SetFilter(uint16_t category, uint16_t mask);

    RigidBody2D* AttachedBody() const { return body_; }
    // World centre and world radius as the physics sees them.
    Vec2 WorldCenter() const;
    float WorldRadius() const;
    // In the physics world: enabled on an active object of a scene with physics.
    bool InWorld() const { return registered_; }
    // Creation order of colliders: a key that is the same in every build, unlike an address.
    uint64_t Serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class RigidBody2D;
    PhysicsWorld* World() const;
    void AttachTo(RigidBody2D* body);
    // True while the fixture matches the collider: same body, transform stamp, size, and body position.
    bool InSync(uint64_t stamp, Vec2 bodyPosition) const;
    void MarkSynced(uint64_t stamp, Vec2 bodyPosition);

    // The second line: what a step reads of every circle on a moving body (the first line, the
    // component's own, is not read by the step). What a trigger's place or a solid's fixture was worked
    // out from is kept in the same fields (a collider is one or the other).
    RigidBody2D* body_ = nullptr;
    const SceneObject* bodyObject_ = nullptr;  // the body's object, while it has a body
    Vec2 offset_{};
    Vec2 keptOffset_{};
    uint64_t keptStamp_ = 0;
    float radius_ = 0.5f;
    float keptRadius_ = 0;
    TriggerGrid::Id gridId_ = TriggerGrid::kNone;  // where the grid has a trigger
    bool gridMoves_ = false;
    bool isTrigger_ = false;
    bool registered_ = false;
    // The third line: a solid's fixture and what its refresh writes.
    b2Fixture* fixture_ = nullptr;
    b2Body* fixtureBody_ = nullptr;  // the Box2D body the fixture is on
    // World centre and radius as the last refresh found them (a solid's fixture, a still trigger's place).
    Vec2 center_{};
    float worldRadius_ = 0;
    float shapeRadius_ = 0;
    Vec2 shapeCenter_{};
    Vec2 keptBodyPosition_{};
    uint16_t category_ = 1;
    uint16_t mask_ = 0xFFFF;
    // Which of the world's lists has it (still, moving trigger, moving solid) and where.
    enum class Role : uint8_t { None, Still, MovingTrigger, MovingSolid };
    Role role_ = Role::None;
    bool dirty_ = false;       // to be looked at in the next step
    b2Body* staticBody_ = nullptr;  // colliders without a rigid body sit on the world's shared static body
    size_t index_ = SIZE_MAX;
    size_t dirtyIndex_ = 0;    // where the world's list of those has it
    uint64_t joined_ = 0;      // when it joined the world: solids are refreshed in this order
    int touches_ = 0;          // trigger contacts under way
    uint64_t serial_ = NextSerial();

    static uint64_t NextSerial() {
        static uint64_t next = 0;
        return next++;
    }
};

}  // namespace engine
