#pragma once
// A fist's trigger: turns a contact with another fighter's body into a hit (or a push when the target
// is spinning or shielded), and a contact with another fist into a push of both fighters.
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Cat;

class Punch : public engine::Component {
public:
    // Generations from the fist's object up to the fighter's root.
    static constexpr int kOwnerGenerations = 5;

    Cat* ownerCat = nullptr;
    std::vector<Cat*> collidedCatList;
    Cat* collidedCat = nullptr;

    void OnCreate() override;
    void OnTriggerEnter(engine::CircleCollider2D& other) override;
    void ResetList() { collidedCatList.clear(); }

    // The fighter that owns a fist object (the Cat on its fifth ancestor), or nullptr.
    static Cat* FistOwner(const engine::SceneObject& fist);

private:
    void HitBody(Cat& target);
    void MeetFist(Cat& other);
};

}  // namespace game
