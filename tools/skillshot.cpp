// Shows one ultimate skill in a real match: the autopilot plays an endless match with a skin carrying
// the skill, the player's fighter fires it at a chosen moment, and the frame a little later is written
// as PNG. Headless unless asked otherwise.
//   skillshot --skill DASH --at 6 --after 0.4 --screenshot dash.png [--seed 3] [--data-dir DIR]
#include <iostream>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/skins/SkinCatalog.h"
#include "game/skins/SkinController.h"
#include "shot/HeadlessShot.h"

namespace {

using game::SkillType;

// Fires the player's skill once, at `at` seconds of game time, hurt first when the skill is the heal.
class SkillTrigger : public engine::Component {
public:
    float at = 5;

    void OnUpdate() override {
        game::PlayerController* input = game::PlayerController::Instance;
        if (fired_ || engine::Time::Now() < at || !input || !input->playerCat) return;
        game::Cat& cat = *input->playerCat;
        if (cat.vitals.isDead) return;
        fired_ = true;
        cat.vitals.health = cat.vitals.maxHealth * 0.4f;
        cat.skillState.ultimateValue = 1;
        cat.skillState.canUseUltimate = true;
        cat.punch.isAttacking = false;
        cat.Ultimate();
        engine::Log::Debug(std::string("skillshot: fired ") + game::SkinCatalog::SkillTypeName(cat.skills.EquippedSkill()));
    }

private:
    bool fired_ = false;
};

game::SkinController* SkinWith(SkillType skill) {
    game::GameManager* gm = game::GameManager::Instance;
    if (!gm) return nullptr;
    for (game::SkinController* skin : gm->skinsList)
        if (skin && skin->skillType == skill) return skin;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    HeadlessShot shot("skillshot", "Screenshot of one ultimate skill in an autoplayed match");
    std::string skillName = "DASH";
    float at = 5, after = 0.4f;
    shot.cli.add_option("--skill", skillName,
                        "SPEED, HEALTH, SPIN, RAGE, DASH, DOUBLE_PUNCH, ARMOR, MEGA_PUNCH, INVISIBLE or GROUND_ATTACK");
    shot.cli.add_option("--at", at, "Game time at which the player fires the skill")->check(CLI::NonNegativeNumber);
    shot.cli.add_option("--after", after, "Seconds after the firing that the run ends (and is captured)")
        ->check(CLI::NonNegativeNumber);
    if (auto exit = shot.Parse(argc, argv)) return *exit;
    std::optional<SkillType> parsed = game::SkinCatalog::ParseSkillType(skillName);
    if (!parsed) {
        std::cerr << "unknown skill: " << skillName << "\n";
        return 2;
    }
    const SkillType skill = *parsed;
    shot.match.autoplay = true;
    auto equipSkin = [skill](engine::Scene&) {
        game::SkinController* skin = SkinWith(skill);
        if (skin && game::SaveManager::Instance()) game::SaveManager::Instance()->state.equippedSkinName = skin->skinName;
    };
    return shot.Run(at + after, equipSkin,
                    {"SkillTrigger", [at](engine::SceneObject& trigger) { trigger.AddComponent<SkillTrigger>().at = at; }});
}
