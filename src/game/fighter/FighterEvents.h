#pragma once
// What a fighter announces on its scene's event bus (engine::Scene::Events()). Subscribers (the match
// referee, sound, analytics, the death flow) hear every fighter, the player's and the bots'; each
// event says whether the player is involved. Pointers are valid during delivery only: fighters are
// pooled, so keep ids or names, not pointers, beyond the handler.
#include <string>

#include "engine/core/EventBus.h"
#include "game/skins/SkillType.h"

namespace game {

class Cat;

// A fist or a shock wave touched a rival's body. `blocked` when the victim's shield or spin turned it
// into a push without damage. Published before the damage is applied, once per touch.
struct HitLanded {
    enum class Source { Fist, ShockWave };
    Cat* attacker = nullptr;
    Cat* victim = nullptr;
    Source source = Source::Fist;
    int damageConstant = 1;
    bool blocked = false;
    bool attackerIsPlayer = false;
    bool victimIsPlayer = false;
};

// A hit emptied the victim's health. Published after the attacker was credited and the victim's death
// began (`victim->isDead` is set). `attacker` may be null (a fighter knocked out by no one).
struct KnockedOut {
    Cat* attacker = nullptr;
    Cat* victim = nullptr;
    std::string killerName;
    bool attackerIsPlayer = false;
    bool victimIsPlayer = false;
};

// A fighter's score grew. `points` is the whole gain including the combo bonus; `comboCount` the
// running combo after a punch (0 for other gains). Published after the score and body were updated.
struct ScoreGained {
    Cat* fighter = nullptr;
    int points = 0;
    int comboBonus = 0;
    int comboCount = 0;
    int newScore = 0;
    bool punch = false;
    bool kill = false;
    bool isPlayer = false;
};

// A fighter reached a new level (one event per level). `finalLevel` when it passed the last table row.
struct LeveledUp {
    Cat* fighter = nullptr;
    int level = 1;
    bool finalLevel = false;
    bool isPlayer = false;
};

// A fighter's body size was applied to its visuals (UpdateBody: reset, score gains, first frame).
struct BodyRefreshed {
    Cat* fighter = nullptr;
    float bodySize = 0;
    bool isPlayer = false;
};

// A fighter's maximum health was applied to its health bar (UpdateHealth: reset, hits, level-ups).
struct HealthRefreshed {
    Cat* fighter = nullptr;
    float maxHealth = 0;
    bool isPlayer = false;
};

// A knocked-out fighter's death sequence began (the player's screen names the killer). Published as
// the death begins, before KnockedOut.
struct DeathSequenceStarted {
    Cat* fighter = nullptr;
    std::string killerName;
    bool isPlayer = false;
};

// A knocked-out fighter's death sequence is over. A bot has already gone back to its pool (and may be
// out again as a fresh bot); the player's fighter waits for the match to take over.
struct DeathSequenceEnded {
    Cat* fighter = nullptr;
    std::string killerName;
    bool isPlayer = false;
};

// A fighter ate a piece (after its score and meter grew).
struct PieceEaten {
    Cat* eater = nullptr;
    bool isPlayer = false;
};

// A fighter's ultimate skill passed its guard and started.
struct SkillFired {
    Cat* fighter = nullptr;
    SkillType skill = SkillType::SPEED;
    bool isPlayer = false;
};

// The player's HUD follows these; only the player's fighter publishes them, and the player's input
// component listens (PlayerController).

// A landed punch carried the player's combo past one punch: the combo label shows "x" + comboCount.
struct ComboCounted {
    Cat* fighter = nullptr;
    int comboCount = 0;
};

// The player's progress through its current level, 0..1 (every frame of the level step).
struct LevelBarChanged {
    Cat* fighter = nullptr;
    float fill = 0;
};

// The player's level label changes: the level's number, or the full-level text past the last row.
struct LevelLabelChanged {
    Cat* fighter = nullptr;
    int level = 1;
    bool fullLevel = false;
};

// The player's health grows back (every frame while it is below the maximum).
struct HealthRegenerating {
    Cat* fighter = nullptr;
};

}  // namespace game
