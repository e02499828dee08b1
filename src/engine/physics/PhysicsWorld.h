#pragma once
// The scene's 2D physics: bodies and solid circles on Box2D (no gravity, no sleeping); trigger circles
// outside it, in a grid of their own. Runs fixed steps in the physics phase of the frame. Each step
// finds which trigger contacts begin and end with the circles where they are as the step begins (when
// Box2D would update its own contacts), simulates, and then delivers them in the order the circles
// were created, the same in every build. A trigger touches any circle its filter meets except those of
// its own body; two circles that both sit still (on static bodies or on none) never touch.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/physics/TriggerGrid.h"

class b2World;
class b2Body;

namespace engine {

class RigidBody2D;
class CircleCollider2D;

class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnPhase(FramePhase phase) override;
    // One fixed step: sync transforms, find trigger contacts, simulate, write back, deliver contacts.
    void Step(float dt);
    int MaxStepsPerFrame() const { return maxSteps_; }
    void SetMaxStepsPerFrame(int steps) { maxSteps_ = steps; }

    b2World& World() { return *world_; }
    size_t BodyCount() const;

private:
    friend class RigidBody2D;
    friend class CircleCollider2D;
    struct Pair {
        CircleCollider2D* a;  // the one created first
        CircleCollider2D* b;
    };
    struct Contact {
        Pair pair;
        bool begin;
    };

    void AddBody(RigidBody2D& body);
    void RemoveBody(RigidBody2D& body);
    void AddCollider(CircleCollider2D& collider);
    void RemoveCollider(CircleCollider2D& collider);
    // A collider became a trigger or a solid.
    void Retype(CircleCollider2D& collider);
    void RefreshFixture(CircleCollider2D& collider);
    void SyncFixture(CircleCollider2D& collider);
    template <class T, class Reindex>
    static void Compact(std::vector<T*>& list, size_t& holes, Reindex reindex);
    void DestroyFixture(CircleCollider2D& collider);
    void DestroyStaticBody(CircleCollider2D& collider);
    b2Body* StaticBodyFor(CircleCollider2D& collider);
    void PlaceInGrid(CircleCollider2D& collider);
    bool Touch(const CircleCollider2D& a, const CircleCollider2D& b) const;
    void FindTriggerContacts();
    void Deliver();

    std::unique_ptr<b2World> world_;
    // In the order they joined; removed ones leave holes until compacted.
    std::vector<RigidBody2D*> bodies_;
    std::vector<CircleCollider2D*> colliders_;
    size_t bodyHoles_ = 0, colliderHoles_ = 0;
    TriggerGrid grid_;
    std::vector<Pair> touching_, found_;  // sorted by the serials of a, then b
    std::vector<CircleCollider2D*> near_;
    std::vector<Contact> pending_;
    float accumulator_ = 0;
    int maxSteps_ = 4;
};

}  // namespace engine
