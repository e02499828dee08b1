#pragma once
// The ground attack's shock wave: a circle trigger on a child of the fighter, active only during the
// wave. It hits every rival it touches once per wave (a shielded or spinning rival is only pushed).
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Cat;

class GroundAttackCollider : public engine::Component {
public:
    static constexpr float kPushConstant = 1.5f;
    static constexpr int kDamageConstant = 1;

    std::vector<Cat*> collidedCatList;
    Cat* ownerCat = nullptr;
    Cat* collidedCat = nullptr;

    void OnCreate() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::CircleCollider2D& other) override;

private:
    bool AlreadyHit(const Cat& cat) const;
};

}  // namespace game
