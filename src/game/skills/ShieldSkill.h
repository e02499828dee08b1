#pragma once
// The energy shield: an enlarged body circle that rival fists and shock waves only push, and that
// picks up pieces from farther away; its bubble fades out during the last moments.
#include "engine/core/Task.h"

namespace game {

class Cat;

class ShieldSkill {
public:
    static constexpr float kFadeOutTime = 0.6f;

    explicit ShieldSkill(Cat& cat) : cat_(cat) {}

    engine::Task UltimateArmorCourutine();

private:
    Cat& cat_;
};

}  // namespace game
