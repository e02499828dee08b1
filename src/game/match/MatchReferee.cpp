/*
 * Turns events from the scene's bus into the player's results on the match controller. Each
 * handler looks up the controller when its event arrives, so an event without a controller is
 * dropped. Only a kill also reaches the save, through PlayerScored.
 */
#include "game/match/MatchReferee.h"

#include <string>

#include "engine/core/Scene.h"
#include "game/control/PlayerEvents.h"
#include "game/fighter/FighterEvents.h"
#include "game/match/GameManager.h"
#include "game/ui/Hud.h"
#include "game/persistence/SaveManager.h"

namespace game {

void MatchReferee::OnCreate() {
    // If the claim fails nothing is subscribed, so a second referee cannot count the same kill
    // again.
    if (!Claim(this)) return;
    engine::EventBus& bus = GetScene().Events();
    subscriptions_.push_back(bus.Subscribe<ScoreGained>([this](const ScoreGained& e) {
        if (e.isPlayer) PlayerScored(e);
    }));
    // This event has no player check here: every one that arrives is taken as the player's.
    subscriptions_.push_back(bus.Subscribe<BestComboBeaten>([](const BestComboBeaten& e) {
        GameManager* gm = GameManager::Instance;
        if (!gm) return;
        gm->playerMaxCombo = e.combo;
        Hud::SetText(gm->playerboardComboText, std::to_string(e.combo));
    }));
    subscriptions_.push_back(bus.Subscribe<LeveledUp>([](const LeveledUp& e) {
        if (GameManager* gm = GameManager::Instance; gm && e.isPlayer) gm->playerCurrentLevel = e.level;
    }));
    subscriptions_.push_back(bus.Subscribe<BodyRefreshed>([](const BodyRefreshed& e) {
        // The body size shown drives the camera zoom.
        if (GameManager* gm = GameManager::Instance; gm && e.isPlayer) gm->playerBodySize = e.bodySize;
    }));
    subscriptions_.push_back(bus.Subscribe<HealthRefreshed>([](const HealthRefreshed& e) {
        if (GameManager* gm = GameManager::Instance; gm && e.isPlayer) gm->playerMaxHealth = e.maxHealth;
    }));
    subscriptions_.push_back(bus.Subscribe<SkillFired>([](const SkillFired& e) {
        if (GameManager* gm = GameManager::Instance; gm && e.isPlayer) gm->UltimateTextAnim(e.skill);
    }));
}

void MatchReferee::CountStatistics(MatchStats& stats) { stats.Listen(GetScene().Events()); }

void MatchReferee::OnDestroy() {
    // The score handler holds `this`, so the subscriptions go before the instance is released.
    subscriptions_.clear();
    Release(this);
}

// Called only for the player's gains; a gain without a kill changes just the score.
void MatchReferee::PlayerScored(const ScoreGained& gain) {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (gain.kill) {
        ++gm->playerKillCount;
        if (SaveManager* save = SaveManager::Instance()) {
            save->HoldUntilFrameEnd();  // stored with the frame's other changes when the frame ends
            save->AddTotalKillCount(1);
        }
    }
    // The event carries the new total, so it is assigned; adding it would count earlier points
    // again.
    gm->playerScore = gain.newScore;
}

}  // namespace game
