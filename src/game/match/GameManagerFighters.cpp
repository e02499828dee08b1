// The match controller's side of its fighters: the context they are built with and what it does when
// a fighter's death sequence ends.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/control/ObjectPool.h"
#include "game/control/PoolManager.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterEvents.h"
#include "game/match/GameManager.h"
#include "game/ui/Hud.h"

namespace game {

const FighterContext& GameManager::FighterContextOfMatch() {
    fighterContext_.tuning = &tuning;
    fighterContext_.fighters = &cats;
    fighterContext_.botNames = &pNames;
    fighterContext_.skins = &skinsList;
    fighterContext_.playerObject = playerObject;
    fighterContext_.hitEffectContainer = hitEffectContainer;
    fighterContext_.gameCamera = gameCamera;
    fighterContext_.attackButton = attackButton;
    fighterContext_.playerHeartIcon = playerHeartIcon;
    fighterContext_.levelBarHeart = levelBarHeart;
    fighterContext_.canvas = canvas;
    return fighterContext_;
}

void GameManager::ListenToFighters() {
    fighterEvents_.push_back(GetScene().Events().Subscribe<DeathSequenceEnded>([this](const DeathSequenceEnded& e) {
        if (e.isPlayer) {
            // The death screen runs as a sequence of the player's fighter, so it ends with that object.
            e.fighter->StartCoroutine(getDeadSceneCourutine());
            return;
        }
        if (gameModel == GameModel::SURVIVE && e.killerName == Cat::StoredPlayerName()) SurvivalEndCheck();
    }));
}

void GameManager::SurvivalEndCheck() {
    engine::Log::Debug("主角杀死了玩家");
    engine::SceneObject* roster = GetScene().FindAny(ObjectPool::ContainerName(PoolManager::kCatPool));
    int count = 0;
    if (roster)
        for (size_t i = 0; i + 1 < roster->ChildCount(); ++i)
            if (roster->Child(i).ActiveInHierarchy()) ++count;
    if (count > 0) {
        engine::Log::Debug(std::string("剩余敌人：：：").append(std::to_string(count)));
        return;
    }
    engine::Log::Debug("全部死亡");
    Hud::SetText(gameFailedSceneScoreText,
                 std::string("本局分数：").append(std::to_string(player ? player->progress.score : 0)));
    if (engine::SceneObject* failed = GetScene().FindAny("gameFailedScene")) failed->SetActive(true);
}

}  // namespace game
