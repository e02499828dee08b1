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
        uint64_t serialA, serialB;
    };
    struct Contact {
        Pair pair;
        bool begin;
    };
    using Circle = TriggerGrid::Circle;

    void AddBody(RigidBody2D& body);
    void RemoveBody(RigidBody2D& body);
    void AddCollider(CircleCollider2D& collider);
    void RemoveCollider(CircleCollider2D& collider);
    // A collider became a trigger or a solid.
    void Retype(CircleCollider2D& collider);
    // A trigger's collision filter changed.
    void Refilter(CircleCollider2D& collider);
    void InsertSolid(CircleCollider2D& collider);
    void RefreshSolids();
    void RefreshFixture(CircleCollider2D& collider);
    void SyncFixture(CircleCollider2D& collider);
    template <class T, class Reindex>
    static void Compact(std::vector<T*>& list, size_t& holes, Reindex reindex);
    template <class T>
    static void Leave(std::vector<T*>& list, size_t& holes, T& item);
    void DestroyFixture(CircleCollider2D& collider);
    void DestroyStaticBody(CircleCollider2D& collider);
    b2Body* StaticBodyFor(CircleCollider2D& collider);
    void PlaceTriggers();
    void PlaceInGrid(CircleCollider2D& collider);
    void Unlist(CircleCollider2D& collider);
    static Circle AsCircle(CircleCollider2D& collider, bool moves);
    bool Touch(const Circle& a, const Circle& b) const;
    void Found(const Circle& a, const Circle& b);
    void FindSolidsNear(const Circle& trigger);
    void FindTriggerContacts();
    void Deliver();

    std::unique_ptr<b2World> world_;
    // In the order they joined; removed ones leave holes until compacted. Bodies are those in Box2D.
    std::vector<RigidBody2D*> bodies_;
    std::vector<CircleCollider2D*> solids_, triggers_;
    size_t bodyHoles_ = 0, solidHoles_ = 0, triggerHoles_ = 0;
    uint64_t joins_ = 0;
    TriggerGrid grid_;
    // This step's searchers: listed triggers that move, solids that move and may meet a trigger.
    std::vector<TriggerGrid::Id> movingTriggers_;
    std::vector<CircleCollider2D*> movingSolids_;
    uint16_t triggerCategories_ = 0, solidCategories_ = 0;
    std::vector<Pair> touching_, found_;  // sorted by the serials of a, then b
    std::vector<Contact> pending_, delivering_;
    float accumulator_ = 0;
    int maxSteps_ = 4;
};

}  // namespace engine
