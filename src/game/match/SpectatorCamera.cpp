/*
 * Chooses the follow camera's target on each call of Step. The timer and the chosen bot live in
 * the GameManager and carry over between calls; the timer isn't touched while the player's fighter
 * is active.
 */
#include "game/match/SpectatorCamera.h"

#include "engine/camera/FollowCamera2D.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"

namespace game {

void SpectatorCamera::Step(GameManager& gm) {
    engine::FollowCamera2D* camera = gm.follow2DCamera;
    if (gm.playerObject && gm.playerObject->ActiveInHierarchy()) {
        if (camera) camera->target = gm.playerObject;
        return;
    }
    gm.cameraChangeTargetTimer -= engine::Time::Delta();
    if (gm.cameraChangeTargetTimer <= 0 && gm.cats.size() > 1) {
        gm.cameraChangeTargetTimer = gm.tuning.cameraChangeTargetCooldown;
        int j = engine::Random::Range(0, static_cast<int>(gm.cats.size()) - 1);  // never the last entry, the player
        gm.cameraRandomTarget = gm.cats[static_cast<size_t>(j)];
        if (camera) camera->target = &gm.cameraRandomTarget->Object();
    }
    // The pick above has already run in this call, so a zeroed timer brings the new target with
    // the next one.
    if (gm.cameraRandomTarget && gm.cameraRandomTarget->vitals.isDead) gm.cameraChangeTargetTimer = 0;
}

}  // namespace game
