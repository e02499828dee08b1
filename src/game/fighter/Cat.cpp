/*
 * Takes a fighter from creation into play and prepares it again for each new life. Creation
 * captures the parts' default sizes and places once; an enable then restores them, clears the
 * state, picks skin, colours and a spawn point, and tints the effects to match. The reset has to
 * come before the player or bot branch, which builds on the cleared state, and the effect colours,
 * skill piece count and rank cursor come after it, since they read the skin and name it settles.
 * Tuning, skins, names and the list of fighters are reached through the context, and absent ones
 * are passed over.
 */
#include "game/fighter/Cat.h"

#include <cmath>

#include "engine/camera/FollowCamera2D.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Utf8.h"
#include "game/ai/AIManager.h"
#include "game/control/PoolManager.h"
#include "game/fighter/FighterMath.h"
#include "game/fighter/FighterMovement.h"
#include "game/fighter/LoopAnimator.h"
#include "game/fighter/Punch.h"
#include "game/ui/Hud.h"
#include "game/persistence/SaveManager.h"
#include "game/tuning/MatchTuning.h"
#include "game/skins/SkinController.h"
#include "game/ui/AudioManager.h"

namespace game {
using engine::Color;
using engine::Random;
using engine::Vec2;
using engine::Vec3;

namespace {
struct SkinRow {
    // Inclusive upper bound of the row. Rows must stay in ascending order, because each one covers
    // only the rolls left over by the row before it: "nurse" with 48 after "snowball" with 40
    // covers 41 to 48, eight rolls.
    int last;
    const char* name;
};
// Rolls 0..105; the first row whose upper bound the roll does not pass wins. nullptr: the default skin.
constexpr SkinRow kSkinRows[] = {
    {10, nullptr},    {20, "foxer"},    {30, "soldier"}, {40, "snowball"}, {48, "nurse"},
    {55, "gangsta"},  {62, "ninja"},    {67, "piggy"},   {74, "warrior"},  {80, "punk"},
    {85, "witch"},    {90, "A-player"}, {95, "Geisha"},  {100, "Rabbit"},  {105, "yeniceri"},
};

SkinController* FirstDefaultSkin(const FighterContext& context) {
    if (!context.skins) return nullptr;
    for (SkinController* skin : *context.skins)
        if (skin && skin->isDefaultSkin) return skin;
    return nullptr;
}

SkinController* SkinNamed(const FighterContext& context, const std::string& name) {
    if (!context.skins) return nullptr;
    for (SkinController* skin : *context.skins)
        if (skin && skin->skinName == name) return skin;
    return nullptr;
}

void SetParticleColor(engine::ParticleSystem* p, Color c) {
    if (p) p->startColor = c;
}
void SetParticleScale(engine::ParticleSystem* p, float s) {
    if (p) p->Object().SetLocalScale(s);
}
void StopParticle(engine::ParticleSystem* p) {
    if (p) p->Stop();
}
}  // namespace

Cat::Cat() = default;

Cat::~Cat() {
    // The static pointer outlives the fighter it points to; left set, it would dangle after this
    // object is gone.
    if (lastUpdated_ == this) lastUpdated_ = nullptr;
}

Vec3 Cat::Position() const { return Object().Position(); }

const FighterContext& Cat::Context() const {
    // Static, so the reference handed out stays valid after the call; fighters without a context
    // share this one empty instance.
    static const FighterContext none;
    return context_ ? *context_ : none;
}

const MatchTuning& Cat::Tuning() const {
    static const MatchTuning none;
    return Context().tuning ? *Context().tuning : none;
}

engine::EventBus& Cat::Events() const { return GetScene().Events(); }

float Cat::Slot() const {
    const MatchTuning& tuning = Tuning();
    return FighterMath::HealthSlot(tuning.catMinHealth, tuning.catStartHealthSlot);
}

const char* Cat::SkinNameForRoll(int roll) {
    // A roll of 44 passes the bounds 10, 20, 30 and 40 and stops at 48, so it yields "nurse". Null
    // comes back both for the default row and for a roll above 105.
    for (const SkinRow& row : kSkinRows)
        if (roll <= row.last) return row.name;
    return nullptr;
}

// Captures the places, radii and scales that resetValues and ResetEffects later write back. It has
// to read them before play changes them, otherwise a grown or moved part would become the new
// default.
void Cat::OnCreate() {
    if (playerName) playerName->sortingOrder = 10;
    progress.score = 0;
    rgbd = GetComponent<engine::RigidBody2D>();
    movement = GetComponent<FighterMovement>();
    if (engine::Camera* cam = engine::Camera::Main())
        if (engine::SceneObject* parent = cam->Object().Parent()) f2dc = parent->GetComponent<engine::FollowCamera2D>();
    FindSkeletonParts();
    if (punch.left.handCollider) punch.left.handStartLocalPosition = punch.left.handCollider->Object().LocalPosition();
    if (punch.right.handCollider)
        punch.right.handStartLocalPosition = punch.right.handCollider->Object().LocalPosition();
    if (hitPowEffectAnimation) hitEffectFirstPosition = SkeletonObject(hitPowEffectAnimation)->LocalPosition();
    if (punch.left.handCollider) punch.left.handColliderDefaultRadius = punch.left.handCollider->Radius();
    if (punch.right.handCollider) punch.right.handColliderDefaultRadius = punch.right.handCollider->Radius();
    if (bodyCollider) bodyColliderDefaultRadius = bodyCollider->Radius();
    heartIconDefaultSize = Hud::Size(Context().playerHeartIcon);
    // The left bone's scale stands for both hands: ResetEffects writes it to the left and the
    // right one.
    if (punch.left.handBone) handBonesFirstScale = punch.left.handBone->LocalScale();
    SetRandomSkin();
    if (IsPlayer()) catId = 0;
}

void Cat::OnStart() {
    // The sum is added onto progress.maxLevelScore, which resetValues leaves alone. Without this
    // guard a second start would double it: limits of 100 and 200 give 300, then 600.
    if (maxLevelScoreTaken_) return;
    maxLevelScoreTaken_ = true;
    for (const Level& level : Tuning().levels) progress.maxLevelScore += level.limitScore;
}

void Cat::OnDisable() {
    if (AIManager* ai = AIManager::Instance) ai->FightersMoved();
}

void Cat::OnEnable() {
    // Sent ahead of the early return below, so a bot's first enable is reported too, although it
    // does nothing else.
    if (AIManager* ai = AIManager::Instance) ai->FightersMoved();
    // A bot's first enable only sets the flag: no reset, no spawn point, no coroutine. From the
    // second on it gets the full setup, while the player gets it from the very first.
    if (!IsPlayer() && !isFirstEnablePassed) {
        isFirstEnablePassed = true;
        return;
    }
    // Must precede the branches below: EnableBot may award a starting score, which a later reset
    // would set back to 0.
    resetValues();
    if (IsPlayer())
        EnablePlayer();
    else
        EnableBot();
    // Needs catColor, punchColor and equippedSkin as the branch above left them. The piece count
    // further down depends on the skin as well, and the cursor on a name that EnableBot may have
    // changed.
    ApplyEffectColours();
    ShowNextFistGlow();
    // Replaces the hand bone scale that ResetEffects gave these same four objects during the reset
    // above, so this has to stay after it.
    for (engine::ParticleSystem* p :
         {punch.left.handParticle, punch.right.handParticle, punch.left.handTailParticle, punch.right.handTailParticle})
        SetParticleScale(p, 1);
    skillState.pieceCountForUltimate = PieceCountForSkill();
    StartCoroutine(courutineStarter(Random::Range(0.0f, 2.0f)));
    PlaceFirstRankCursor();
    isFirstEnablePassed = true;
}

void Cat::EnableBot() {
    // The integer Range leaves out its upper bound, so 0 to 4 out of 0 to 99 means 5 draws in 100
    // bring a new name and skin. Otherwise the bot keeps those it already has.
    if (Random::Range(0, 100) <= 4) {
        SetRandomName();
        SetRandomSkin();
    }
    if (equippedSkin) ApplySkinToSkeleton(equippedSkin->skinName);
    // Set before ColourFromSkin, which compares equippedSkin with it to decide whether the colour
    // comes from the fighter or from the skin.
    defaultSkin = FirstDefaultSkin(Context());
    ColourFromSkin();
    isFirstUpdate = true;
    // Draws 0 to 3 out of 0 to 9 pass, so 4 bots in 10 on average begin with some score instead of
    // none.
    if (Random::Range(0, 10) <= 3) gainScore(Random::Range(2.0f, 150.0f), false, false, false, 1);

    engine::SceneObject* playerObject = Context().playerObject;
    Vec3 point = RandomSpawnPoint();
    // A bounded number of redraws keeps a tiny arena from looping forever.
    for (int tries = 0; tries < 1000 && playerObject && playerObject->ActiveInHierarchy(); ++tries) {
        Vec3 p = playerObject->Position();
        // The point is kept once it lies 15 or more away on either axis, so the zone kept free is
        // a square: with the player at (0, 0), (16, 0) is accepted and (14, 14) is drawn again. If
        // the tries run out, the last point drawn stands.
        if (!(std::fabs(point.x - p.x) < 15 && std::fabs(point.y - p.y) < 15)) break;
        point = RandomSpawnPoint();
    }
    Object().SetPosition(point);
    newPosition = point.xy();
}

// Chooses between three looks: a random skin, the saved one, or, while reviving, the skin and
// colours the fighter already wears. Whichever it is, the player is then placed anew.
void Cat::EnablePlayer() {
    const MatchTuning& tuning = Tuning();
    defaultSkin = FirstDefaultSkin(Context());
    if (playWithRandomSkin) {
        SetRandomSkin();
        if (equippedSkin) ApplySkinToSkeleton(equippedSkin->skinName);
        ColourFromSkin();
    } else if (!vitals.isReviving) {
        SaveManager* save = SaveManager::Instance();
        // Without a save manager this stays empty and the default skin is taken. The test for an
        // empty value comes first in the condition below, which keeps the name from being read
        // when there is none.
        std::optional<std::string> saved = save ? save->state.equippedSkinName : std::nullopt;
        if (!saved || (defaultSkin && *saved == defaultSkin->skinName)) {
            equippedSkin = defaultSkin;
            if (defaultSkin) {
                defaultSkin->equipSkin();
                ApplySkinToSkeleton(defaultSkin->skinName);
            }
            int colorId = save ? save->state.defaultSkinColorId : 0;
            // An id outside the palette leaves catColor and punchColor as they were; the slots are
            // then tinted with that earlier colour.
            if (colorId >= 0 && colorId < static_cast<int>(tuning.colorList.size())) {
                catColor = tuning.colorList[static_cast<size_t>(colorId)];
                punchColor = catColor;
            }
            ColourDefaultSkinSlots(catColor);
        } else {
            ApplySkinToSkeleton(*saved);
            // A saved name that matches no listed skin leaves equippedSkin null. The colours then
            // stay unchanged and PieceCountForSkill counts the fighter as a SPEED one.
            equippedSkin = SkinNamed(Context(), *saved);
            if (equippedSkin) {
                catColor = equippedSkin->skinColor;
                punchColor = equippedSkin->punchColor;
            }
        }
    }
    if (equippedSkin) glowColor = equippedSkin->glowColor;
    if (arrowSprite) arrowSprite->color = catColor;
    PlacePlayer();
}

// Draws points until one is far enough from the nearest fighter, relaxing the demand as tries add
// up. For the first 75 tries the distance must be at least 12; from try 76 on, 7 is enough; try
// 151 accepts whatever point was drawn last. That final limit is what guarantees the loop ends in
// a crowded arena.
void Cat::PlacePlayer() {
    Vec3 candidate = RandomSpawnPoint();
    spawnSearch.tryCount = 0;
    canSpawn = false;
    findClosestNinja(candidate);
    while (!canSpawn) {
        ++spawnSearch.tryCount;
        if (spawnSearch.dist < 12) {
            candidate = RandomSpawnPoint();
            findClosestNinja(candidate);
        } else {
            canSpawn = true;
        }
        if (spawnSearch.tryCount >= 76) {
            if (spawnSearch.dist < 7) {
                candidate = RandomSpawnPoint();
                findClosestNinja(candidate);
            } else {
                canSpawn = true;
            }
        }
        if (spawnSearch.tryCount >= 151) canSpawn = true;
    }
    Object().SetPosition(candidate);
    newPosition = candidate.xy();
    DespawnBotsNear(candidate);
}

// Clears a radius of 15 around the chosen point, wider than the 12 PlacePlayer asks for: a bot 13
// away does not rule the point out but is despawned here.
void Cat::DespawnBotsNear(Vec3 point) {
    PoolManager* pool = PoolManager::Instance;
    if (!pool || !Context().fighters) return;
    const std::vector<Cat*>& cats = *Context().fighters;
    // The size is read again on each round and no iterator is held, so the index stays in range
    // even if a despawn shortens the list.
    for (size_t i = 0; i < cats.size(); ++i) {
        Cat* other = cats[i];
        if (!other || other == this || !other->Object().ActiveInHierarchy()) continue;
        if (Vec3::Distance(other->Position(), point) < 15) pool->Despawn(other->Object());
    }
}

// Leaves its result in spawnSearch for PlacePlayer to read. Inactive fighters count as well, so
// entries must not be null. With no fighters listed, dist keeps its previous value, and
// PlacePlayer may then run on to its last try.
void Cat::findClosestNinja(Vec3 candidate) {
    if (!Context().fighters || Context().fighters->empty()) return;
    const std::vector<Cat*>& cats = *Context().fighters;
    spawnSearch.dist = Vec3::Distance(candidate, cats[0]->Position());
    spawnSearch.closestCatToSpawn = &cats[0]->Object();
    for (size_t i = 1; i < cats.size(); ++i) {
        float d = Vec3::Distance(candidate, cats[i]->Position());
        if (d < spawnSearch.dist) {
            spawnSearch.dist = d;
            spawnSearch.closestCatToSpawn = &cats[i]->Object();
        }
    }
}

Vec3 Cat::RandomSpawnPoint() const {
    const MatchTuning& tuning = Tuning();
    // Keeps 10 units away from each border: limits of -50 and 50 give points between -40 and 40.
    // The arena therefore has to be more than 20 wide and high for the range to stay in order.
    float x = Random::Range(tuning.min_x_position + 10, tuning.max_x_position - 10);
    float y = Random::Range(tuning.min_y_position + 10, tuning.max_y_position - 10);
    return {x, y, 0};
}

// The object's name, catName and the label must agree, since different code reads each of them;
// renaming through this method keeps the three in step.
void Cat::SetName(const std::string& jellyname) {
    Object().SetName(jellyname);
    catName = jellyname;
    if (playerName) playerName->text = jellyname;
    if (AIManager* ai = AIManager::Instance) ai->FightersMoved();
}

void Cat::SetRandomName() {
    std::vector<std::string>* names = Context().botNames;
    if (!names || names->empty()) {
        engine::Log::Debug("no bot name left for " + catName);
        return;
    }
    int k = Random::Range(0, static_cast<int>(names->size()));
    std::string name = (*names)[static_cast<size_t>(k)];
    SetName(name);
    // Removes the entry from the context's list, so it cannot be drawn a second time. Once the
    // list is empty, bots simply keep the name they have.
    names->erase(names->begin() + k);
}

// Only picks the skin; the skeleton is not touched. Callers that want it visible follow up with
// ApplySkinToSkeleton and ColourFromSkin.
void Cat::SetRandomSkin() {
    skinId = Random::RangeInclusive(0, 105);
    const char* name = SkinNameForRoll(skinId);
    // Null means the default skin, the one case where a palette colour is drawn, as other skins
    // bring their own. Returning here also keeps the null from SkinNamed, whose std::string
    // parameter cannot be built from it.
    if (!name) {
        equippedSkin = FirstDefaultSkin(Context());
        const std::vector<Color>& palette = Tuning().colorList;
        if (!palette.empty()) catColor = palette[static_cast<size_t>(Random::Range(0, static_cast<int>(palette.size())))];
        return;
    }
    equippedSkin = SkinNamed(Context(), name);
}

// Colour flows in opposite directions: the default skin is painted with the fighter's catColor,
// while any other skin overwrites catColor with its own.
void Cat::ColourFromSkin() {
    if (!equippedSkin) return;
    if (equippedSkin == defaultSkin) {
        ColourDefaultSkinSlots(catColor);
        punchColor = catColor;
    } else {
        catColor = equippedSkin->skinColor;
        punchColor = equippedSkin->punchColor;
    }
}

void Cat::ApplyEffectColours() {
    SetSkeletonColor(hitKnockoutEffectAnimation, catColor);
    SetSkeletonColor(knockoutAnimation, catColor);
    for (engine::ParticleSystem* p :
         {punch.left.handParticle, punch.right.handParticle, punch.left.handTailParticle, punch.right.handTailParticle,
          punch.left.bigPunchParticle, punch.right.bigPunchParticle, punch.left.bigPunchBubbleParticle,
          punch.right.bigPunchBubbleParticle})
        SetParticleColor(p, punchColor);
    for (engine::ParticleSystem* p : {groundAttackParticle, groundAttackParticle2, groundAttackParticle3})
        SetParticleColor(p, catColor);
    // What follows belongs to a single skill each, so the sprint and dash effects are tinted only
    // for a fighter whose skin has that skill.
    if (!equippedSkin) return;
    if (equippedSkin->skillType == SkillType::SPEED) SetParticleColor(sprintParticle, catColor);
    if (equippedSkin->skillType == SkillType::DASH && dashParticle)
        for (engine::ParticleSystem* p : dashParticle->GetComponentsInChildren<engine::ParticleSystem>(true))
            p->startColor = punchColor;
}

// Lets only the fist that punches next glow, as told by punch.handSide. After a reset that is the
// left one. The other fist is both hidden and stopped, so particles already in the air vanish at
// once.
void Cat::ShowNextFistGlow() {
    bool left = punch.handSide == HandSide::LEFT;
    engine::ParticleSystem* next = left ? punch.left.handParticle : punch.right.handParticle;
    engine::ParticleSystem* other = left ? punch.right.handParticle : punch.left.handParticle;
    engine::ParticleSystem* otherTail = left ? punch.right.handTailParticle : punch.left.handTailParticle;
    if (next) {
        next->visible = true;
        next->Play();
    }
    if (other) {
        other->visible = false;
        other->Stop();
    }
    StopParticle(otherTail);
}

int Cat::PieceCountForSkill() const {
    const MatchTuning& tuning = Tuning();
    // A fighter without a skin is treated as a SPEED one, the same count the default case returns
    // for types not listed.
    SkillType type = equippedSkin ? equippedSkin->skillType : SkillType::SPEED;
    switch (type) {
        case SkillType::HEALTH: return tuning.pieceCountForHealthUltimate;
        case SkillType::SPIN: return tuning.pieceCountForSpinUltimate;
        case SkillType::RAGE: return tuning.pieceCountForRageUltimate;
        case SkillType::DASH: return tuning.pieceCountForDashUltimate;
        case SkillType::DOUBLE_PUNCH: return tuning.pieceCountForDoublePunchUltimate;
        case SkillType::ARMOR: return tuning.pieceCountForArmorUltimate;
        case SkillType::MEGA_PUNCH: return tuning.pieceCountForBigPunchUltimate;
        case SkillType::INVISIBLE: return tuning.pieceCountForInvisibleUltimate;
        case SkillType::GROUND_ATTACK: return tuning.pieceCountForGroundAttackUltimate;
        default: return tuning.pieceCountForSpeedUltimate;
    }
}

void Cat::PlaceFirstRankCursor() {
    if (!firstRankCursor) return;
    // Decoded first so that half counts characters, not bytes; a multi-byte name would otherwise
    // be split in the wrong place. An odd length rounds down, 5 characters giving 2.
    std::u32string chars = engine::Utf8::Decode(catName);
    size_t half = chars.size() / 2;
    float sum = 0;
    std::shared_ptr<engine::Font> font = playerName ? playerName->ResolvedFont() : nullptr;
    if (font) {
        int size = playerName->EffectiveFontSize();
        for (size_t i = 0; i < half; ++i)
            if (std::optional<int> advance = font->Advance(chars[i], size, playerName->fontStyle))
                sum += 0.02f * static_cast<float>(*advance);
    }
    Vec3 p = firstRankCursor->LocalPosition();
    // Two leading glyphs with advances of 20 add 0.02 * 20 each, so sum is 0.8 and the cursor
    // lands at x = -1.2. Without a font, or for an empty name, it sits at -0.4.
    firstRankCursor->SetLocalPosition({-0.4f - sum, p.y, p.z});
}

// Returns the fighter to level 1 with full health, whatever state the last life ended in. It
// relies on the defaults captured by OnCreate, and leaves name, skin, isReviving and maxLevelScore
// untouched.
void Cat::resetValues() {
    const MatchTuning& tuning = Tuning();
    progress.currentLevel = 1;
    progress.score = 0;
    // Forgets what earlier steps remembered as already handled. The fresh values, -1 and NaN,
    // match no real score or width, so the first steps of the new life cannot mistake old results
    // for current ones.
    settledLevel_ = {};
    away_ = {};
    shownHealth_ = {};
    punch.canAttack = skillState.canUseUltimate = vitals.canTakeDamage = true;
    vitals.isDead = punch.isAttacking = skillState.isPlayingUltimate = vitals.isPlayingPushEffect =
        punch.isMovingPunch = skillState.isPlayingHealthAnim = false;
    skillState.isInDashUltimate = skillState.isInDoublePunchUltimate = skillState.isRaging = skillState.hasArmor =
        skillState.hasBigPunch = skillState.isInvisible = false;
    skillState.isSpinning = skillState.isPlayingGroundAttack = false;

    if (punch.left.handBone) punch.left.handBone->SetLocalPosition(punch.left.handStartLocalPosition);
    if (punch.right.handBone) punch.right.handBone->SetLocalPosition(punch.right.handStartLocalPosition);
    if (headBone) headBone->SetLocalEulerAngles({});
    if (punch.left.handCollider) {
        punch.left.handCollider->SetRadius(punch.left.handColliderDefaultRadius);
        punch.left.handCollider->SetEnabled(false);
    }
    if (punch.right.handCollider) {
        punch.right.handCollider->SetRadius(punch.right.handColliderDefaultRadius);
        punch.right.handCollider->SetEnabled(false);
    }
    if (rgbd) {
        rgbd->SetBodyType(engine::RigidBody2D::Type::Dynamic);
        rgbd->SetSimulated(true);
    }
    if (playerName) playerName->color = Color::White();

    {
        motion.movementSpeed = motion.idleSpeed = tuning.catMovementSpeed;
        motion.rotationSpeed = tuning.rotationSpeedRatio;
        vitals.bodySize = tuning.minBodySize;
        // Health and maximum start out equal, so the new life begins with a full bar.
        vitals.maxHealth = vitals.health = tuning.catMinHealth;
    }
    if (body) body->SetLocalScale(1);
    if (healthBarContainer) healthBarContainer->SetActive(true);
    // Undoes ConnectionLost, which both disables the collider and deactivates its object;
    // restoring just one of the two would leave the body without collisions.
    if (bodyCollider) {
        bodyCollider->Object().SetActive(true);
        bodyCollider->SetEnabled(true);
    }
    // Both come after body size, health and the cleared shown widths are in place, so they work
    // from the new life's values.
    UpdateBody();
    UpdateHealth();

    punch.handSide = HandSide::LEFT;
    // A full meter goes with canUseUltimate set above: the first ultimate is ready without
    // collecting a piece.
    skillState.ultimateValue = 1;
    SetSkeletonColor(headAnimation, Color::White());
    motion.movementSpeedFactor = 1;
    progress.tempPunchCount = 0;
    ResetEffects();
    if (IsPlayer()) ResetPlayerDisplay();
    skills.Reset();
}

void Cat::ResetEffects() {
    for (engine::SkeletonAnimation* s : {hitPowEffectAnimation, hitKnockoutEffectAnimation, powAnimation, knockoutAnimation})
        ShowSkeleton(s, false);
    if (hitPowEffectAnimation) {
        engine::SceneObject* effect = SkeletonObject(hitPowEffectAnimation);
        // Goes back under its home parent before the position is written, because a local position
        // is relative to the parent; in the other order the effect could end up displaced.
        if (effect->Parent() != hitEffectHome_ && hitEffectHome_) effect->SetParent(hitEffectHome_, false);
        effect->SetLocalPosition(hitEffectFirstPosition);
    }
    punch.punchAttackMultiplier = punch.punchBreakMultiplier = 1;
    for (engine::ParticleSystem* p : {sprintParticle, healthRegenParticle, armorParticle, armorParticle2,
                                      armorHitParticle, armorHitParticle2})
        StopParticle(p);
    if (bodyCollider) {
        bodyCollider->SetRadius(bodyColliderDefaultRadius);
        bodyCollider->SetOffset({});
    }
    for (engine::SceneObject* bone : {punch.left.handBone, punch.right.handBone})
        if (bone) bone->SetLocalScale(handBonesFirstScale);
    for (engine::ParticleSystem* p :
         {punch.left.handParticle, punch.right.handParticle, punch.left.handTailParticle, punch.right.handTailParticle})
        if (p) p->Object().SetLocalScale(handBonesFirstScale);
    if (punch.left.handBone) punch.left.handBone->SetLocalPosition(punch.left.handStartLocalPosition);
    if (punch.right.handBone) punch.right.handBone->SetLocalPosition(punch.right.handStartLocalPosition);
    if (playerName) {
        playerName->Object().SetActive(true);
        playerName->visible = true;
    }
    if (dashParticle && dashParticle->ActiveSelf()) dashParticle->SetActive(false);
}

void Cat::ResetPlayerDisplay() {
    const MatchTuning& tuning = Tuning();
    if (bonusScoreText) bonusScoreText->visible = false;
    if (arrowSprite) arrowSprite->visible = true;
    {
        engine::SceneObject* attackButton = Context().attackButton;
        Hud::SetInteractable(attackButton, true);
        Hud::SetColor(attackButton, Hud::GetColor(attackButton).WithAlpha(1));
        if (engine::SceneObject* camera = Context().gameCamera) camera->SetLocalPosition(tuning.cameraFirstPosition);
    }
    if (f2dc) f2dc->damping = 0;
    SetLevelLabel(progress.currentLevel, false);
    // Only the alpha is restored; each sprite keeps its own red, green and blue.
    for (engine::SpriteRenderer* s : {arrowSprite, healthBar, healthSlot, healthBarBackground, maxHealthBarBackground})
        if (s) s->color = s->color.WithAlpha(1);
}

// Takes the fighter out without the knock-out path: nothing here awards score or bursts it into
// pieces. The isDead check makes a repeated call, or one on a fighter already knocked out, do
// nothing. The next full enable brings everything back through resetValues.
void Cat::ConnectionLost() {
    if (vitals.isDead) return;
    motion.movementSpeed = 0;
    vitals.isDead = true;
    if (movement) movement->Stop();
    if (bodyCollider) {
        bodyCollider->SetEnabled(false);
        bodyCollider->Object().SetActive(false);
    }
    Object().SetActive(false);
}

void Cat::Ultimate() { skills.Ultimate(); }

void Cat::StopUltimateInvisible() { skills.StopUltimateInvisible(); }

void Cat::PlayerSound(const std::string& logPrefix, const std::string& clip) const {
    engine::Log::Debug(logPrefix + Object().Name());
    if (AudioManager* audio = AudioManager::GetInstance()) audio->Play(clip);
}

void Cat::GainUltimateValue() {
    // A count of 0 fills the meter with the first piece.
    skillState.ultimateValue =
        skillState.pieceCountForUltimate > 0
            ? skillState.ultimateValue + 2.0f / static_cast<float>(skillState.pieceCountForUltimate)
            : 1.0f;
    // Clamped, so surplus pieces are not saved up for the next ultimate.
    if (skillState.ultimateValue >= 1) {
        skillState.ultimateValue = 1;
        skillState.canUseUltimate = true;
    }
}

}  // namespace game
