// Shows one ultimate skill in a real match: the autopilot plays an endless match with a skin carrying
// the skill, the player's fighter fires it at a chosen moment, and the frame a little later is written
// as PNG. Headless unless asked otherwise.
//   skillshot --skill DASH --at 6 --after 0.4 --screenshot dash.png [--seed 3] [--data-dir DIR]
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/MatchScene.h"
#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/match/MatchRun.h"
#include "game/persistence/SaveManager.h"
#include "game/skins/SkinCatalog.h"
#include "game/skins/SkinController.h"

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
        if (cat.isDead) return;
        fired_ = true;
        cat.health = cat.maxHealth * 0.4f;
        cat.ultimateValue = 1;
        cat.canUseUltimate = true;
        cat.isAttacking = false;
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
    CLI::App cli{"Screenshot of one ultimate skill in an autoplayed match"};
    engine::AppOptions options;
    options.Register(cli);
    std::string skillName = "DASH";
    float at = 5, after = 0.4f;
    bool windowed = false;
    cli.add_option("--skill", skillName, "SPEED, HEALTH, SPIN, RAGE, DASH, DOUBLE_PUNCH, ARMOR, MEGA_PUNCH, INVISIBLE or GROUND_ATTACK");
    cli.add_option("--at", at, "Game time at which the player fires the skill")->check(CLI::NonNegativeNumber);
    cli.add_option("--after", after, "Seconds after the firing that the run ends (and is captured)")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--windowed", windowed, "Open a window instead of running headless");
    CLI11_PARSE(cli, argc, argv);
    std::optional<SkillType> parsed = game::SkinCatalog::ParseSkillType(skillName);
    if (!parsed) {
        std::cerr << "unknown skill: " << skillName << "\n";
        return 2;
    }
    const SkillType skill = *parsed;
    options.headless = !windowed;
    options.seconds = at + after;
    try {
        engine::Application app(options);
        game::MatchRun run;
        run.autoplay = true;
        int code = app.Run([&](engine::Scene& scene) {
            game::MatchScene::Build(scene);
            game::SkinController* skin = SkinWith(skill);
            if (skin && game::SaveManager::Instance()) game::SaveManager::Instance()->state.equippedSkinName = skin->skinName;
            run.Setup(scene);
            engine::SceneObject& trigger = scene.CreateObject("SkillTrigger", nullptr, false);
            trigger.AddComponent<SkillTrigger>().at = at;
            trigger.SetActive(true);
        });
        run.Finish(engine::Random::CurrentSeed(), app.RunTime());
        return code;
    } catch (const std::exception& e) {
        std::cerr << "skillshot stopped: " << e.what() << "\n";
        return 1;
    }
}
