/*
 * Starts a match straight from the game manager's objects, without going through the menus, then
 * leaves a coroutine running that revives the player's fighter after each death. The manager is
 * looked up afresh at each use, and steps that need it are skipped while it is missing.
 */
#include "game/match/EndlessMatch.h"

#include "engine/camera/FollowCamera2D.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/storage/StoredSettings.h"
#include "game/control/Autopilot.h"
#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"

namespace game {

void EndlessMatch::OnStart() {
    StartMatch();
    StartCoroutine(WatchPlayer());
}

void EndlessMatch::OnUpdate() {
    if (!holdStick) return;
    engine::Input::SetVirtualAxis("Horizontal", heldStick.x);
    engine::Input::SetVirtualAxis("Vertical", heldStick.y);
}

void EndlessMatch::StartMatch() {
    GameManager* gm = GameManager::Instance;
    // Without a manager or a player no match starts, and StartMatch is not tried again.
    if (!gm || !gm->player || !gm->playerObject) return;
    gm->gameModel = GameModel::ENDLESS;
    gm->isShowTime = gm->isShowLevel = false;
    for (engine::SceneObject* screen : {gm->mainScene, gm->deadScene, gm->skinsScene, gm->LotteryReward})
        if (screen) screen->SetActive(false);
    if (gm->inGameScene) gm->inGameScene->SetActive(true);
    if (engine::StoredSettings::HasInstance()) {
        // The match start keeps the player's name in the stored settings; the fighter's sounds key on it.
        engine::StoredSettings& settings = engine::StoredSettings::Instance();
        // A stored name wins over playerName; playerName is stored only when there is none yet.
        std::string stored = settings.GetString("PlayerName");
        if (stored.empty())
            settings.SetString("PlayerName", playerName);
        else
            playerName = stored;
    }
    gm->player->SetName(playerName);
    // The check keeps a second StartMatch from adding another autopilot. Its buttons are set
    // before the player's object is switched on below.
    if (autoplay && !gm->playerObject->GetComponent<Autopilot>()) {
        auto& pilot = gm->playerObject->AddComponent<Autopilot>();
        pilot.attackButton = gm->attackButton;
        pilot.ultimateButton = gm->ultimateButton;
        if (gm->inGameScene)
            if (engine::SceneObject* zone = gm->inGameScene->FindDescendant("JoystickZone")) pilot.joystickZone = zone;
    }
    gm->playerObject->SetActive(true);
    if (gm->follow2DCamera) gm->follow2DCamera->target = gm->playerObject;
}

engine::Task EndlessMatch::WatchPlayer() {
    while (true) {
        co_await engine::WaitUntil{[] {
            GameManager* gm = GameManager::Instance;
            return gm && gm->player && gm->player->isDead;
        }};
        co_await engine::WaitSeconds{kRespawnDelay};
        // Looked up again because the manager may have gone during the delay.
        GameManager* gm = GameManager::Instance;
        if (!gm || !gm->playerObject) continue;
        // Switching off and on runs the fighter's disable and enable steps. If isDead is still set
        // afterwards, the loop waits and switches it again.
        gm->playerObject->SetActive(false);
        gm->playerObject->SetActive(true);
    }
}

}  // namespace game
