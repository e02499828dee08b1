#pragma once
// The vector icons of the ten ultimate skills (ultimate button, card badges) and their glow versions,
// each in the skill's own colour.
#include <memory>

#include "engine/core/Math.h"
#include "game/skins/SkillType.h"

namespace engine::ui {
struct Sprite;
}

namespace game {

class SkillIcons {
public:
    static std::shared_ptr<const engine::ui::Sprite> Icon(SkillType type);
    static std::shared_ptr<const engine::ui::Sprite> GlowIcon(SkillType type);
    // The skill's colour: sprint blue, heal green, spin violet, rage red and so on.
    static engine::Color ColorOf(SkillType type);
};

}  // namespace game
