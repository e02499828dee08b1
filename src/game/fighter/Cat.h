#pragma once
// The fighter: one per cat in the arena, the player's and every bot's. It holds the fighter's state,
// wires up its parts, resets and places itself on every enable, scales its body with score, throws
// alternating punches, takes hits, bursts into pieces when knocked out, scores and levels up, and runs
// the periodic target scans that the bot brain hears. A fighter is the player exactly when pController
// is set. It reaches neither its controller nor the HUD: the controller steers it (Steering) and
// listens to its events (FighterEvents.h).
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "game/fighter/FighterContext.h"
#include "game/fighter/HandSide.h"
#include "game/fighter/Steering.h"
#include "game/skills/CatSkills.h"

class b2Body;

namespace engine {
class EventBus;
class RigidBody2D;
class CircleCollider2D;
class SpriteRenderer;
class TextMesh;
class ParticleSystem;
class Renderer2D;
class FollowCamera2D;
class SkeletonAnimation;
class Slot;
}  // namespace engine

namespace game {

class Brain;
class FighterMovement;
class PlayerController;
class Punch;
class SkinController;
class LoopAnimator;
class TargetScanListener;
struct MatchTuning;

// The state every frame reads comes first, right after the component's own fields: with thousands of
// fighters it is read from memory, and from the vitals to the skill flags it takes six cache lines of the
// object; the punch's flags and the fists' swing animators follow in the next two. Each fighter's step
// asks for the lines of the fighter updated after it, a whole fighter ahead of their use.
class Cat : public engine::Component {
public:
    Cat();
    ~Cat() override;

    // ---- what the frame step, the controller and the movement read every frame, kept together ----
    // ---- health: size, health, and whether hits still count ----
    struct Vitals {
        float bodySize = 0, health = 0, maxHealth = 0;
        bool isDead = false, canTakeDamage = true, isPlayingPushEffect = false, isReviving = false;
    } vitals;

    // What the controller steers (written by it every frame; FighterMovement applies it or hands the body
    // over to it).
    Steering steering;

    // ---- movement ----
    struct Motion {
        engine::Vec2 direction{}, lastDirection{}, velocity{};
        float movementSpeed = 0, movementSpeedFactor = 1, rotationSpeed = 0, spinMovementSpeed = 0, idleSpeed = 0;
    } motion;

    // ---- score and level ----
    struct Progress {
        int score = 0;
        int currentLevel = 1;
        int thisLevelScore = 0;
        float comboTimer = 0;
        int maxLevelScore = 0, tempLevelScore = 0;
        int tempPunchCount = 0;
        float tempGainedScore = 0;
    } progress;

    // ---- lifecycle flags ----
    bool isFirstEnablePassed = false, isFirstUpdate = false, canSpawn = false;

private:
    const FighterContext* context_ = nullptr;
    // Where the fighter updated right after this one reads first in its frame, as it told this one at its
    // last update: its own object, its object's and its body's transforms (the view check reads both, the
    // brain turns the body), its rigid body (its velocity, read while health regenerates and set by the
    // brain) and, while it regenerates, the simulation's body. Only ever prefetched (FetchTheNextFighter),
    // never read through.
    struct Ahead {
        const void* cat = nullptr;
        const engine::SceneObject* object = nullptr;
        const engine::SceneObject* body = nullptr;
        const void* rigidBody = nullptr;
        const b2Body* simulated = nullptr;
    } ahead_;
    // The score and level the level step last found nothing to do for (none yet: never matches).
    struct SettledLevel {
        int score = -1, level = -1;
    } settledLevel_;
    // The widths the health step last gave the whole-slots bar and the partly filled one (none yet), and
    // the full health, maximum and slot tuning it last worked them out from, when health was full.
    struct ShownHealth {
        float whole = std::numeric_limits<float>::quiet_NaN(), partial = std::numeric_limits<float>::quiet_NaN();
        float fullHealth = std::numeric_limits<float>::quiet_NaN(), fullMax = 0, minHealth = 0;
        int slots = 0;
    } shownHealth_;

public:
    engine::SceneObject* body = nullptr;
    engine::SkeletonAnimation* headAnimation = nullptr;
    engine::Renderer2D* bodyAnimationRenderer = nullptr;

private:
    // The skeleton put away off screen (tracks cleared, skeleton and head motion switched off), with the
    // reach of its bounds from its parent's origin, in the parent's units, and that reach lifted into the
    // fighter's units for the parent's offset and scale it was lifted with.
    struct Away {
        bool put = false;
        const engine::SceneObject* parent = nullptr;
        float reach = 0;
        float lifted = 0;
        engine::Vec3 liftedAt{std::numeric_limits<float>::quiet_NaN(), 0, 0}, liftedScale{};
    } away_;

public:
    // ---- skill state: each flag is owned by its skill; the core reads them ----
    struct SkillState {
        bool isPlayingUltimate = false, canUseUltimate = true, isPlayingHealthAnim = false, isInDashUltimate = false,
             isInDoublePunchUltimate = false, hasArmor = false, hasBigPunch = false, isInvisible = false,
             isSpinning = false, isRaging = false, isPlayingGroundAttack = false, isDashAborted = false;
        // The ultimate meter (0..1) and the skill working values the core touches.
        float ultimateValue = 1;
        int pieceCountForUltimate = 0;
        int ultimateClickCount = 0;
        float invisibleTimer = 0;
    } skillState;

    // ---- punch: its state and the two fists ----
    // One fist: the parts the fighter punches with (leftHandCollider is punch.left.handCollider, and so on).
    struct Fist {
        LoopAnimator* handAnimator = nullptr;
        engine::SceneObject* handBone = nullptr;
        engine::CircleCollider2D* handCollider = nullptr;
        Punch* punchScript = nullptr;
        // The fist effects sit under this holder, which cancels the body's scale so that the effects'
        // own scale (set from the body size) is their size in the world.
        engine::SceneObject* fistEffects = nullptr;
        engine::ParticleSystem* handParticle = nullptr;
        engine::ParticleSystem* handTailParticle = nullptr;
        engine::ParticleSystem* bigPunchParticle = nullptr;
        engine::ParticleSystem* bigPunchBubbleParticle = nullptr;
        // Captured on creation, and the fist's place set on construction.
        engine::Vec3 handStartLocalPosition{};
        float handColliderDefaultRadius = 0;
        engine::Vec3 handPos{};
    };
    // The flags first, then the fists, each with its swing animator first; the multipliers, read only
    // while a punch runs, last.
    struct PunchState {
        HandSide handSide = HandSide::LEFT;
        bool isAttacking = false, canAttack = true, isMovingPunch = false;
        Fist left{.handPos{1.5f, 1, 0}}, right{.handPos{-1.5f, 1, 0}};
        float punchAttackMultiplier = 1, punchBreakMultiplier = 1;
    } punch;

    // ---- read while health regenerates, and by the bot's decisions ----
    // The fighter's controller, set when it is built: the player's input or the bot brain.
    PlayerController* pController = nullptr;
    engine::RigidBody2D* rgbd = nullptr;
    engine::SpriteRenderer* healthBar = nullptr;
    engine::SpriteRenderer* healthBarBackground = nullptr;
    // ---- target scanning ----
    Cat* nearestCat = nullptr;
    engine::Vec3 nearestPiece{};
    engine::Vec2 pieceDirectionOnFloor{};

    // ---- links and parts ----
    Brain* brain = nullptr;
    // Hears the target scans (the bot brain).
    TargetScanListener* scanListener = nullptr;
    engine::FollowCamera2D* f2dc = nullptr;
    // The component that applies the steering.
    FighterMovement* movement = nullptr;
    LoopAnimator* headScaleAnimator = nullptr;

    engine::SceneObject* container = nullptr;
    engine::SceneObject* healthBarContainer = nullptr;
    engine::SceneObject* dashParticle = nullptr;
    engine::SceneObject* firstRankCursor = nullptr;
    engine::TextMesh* playerName = nullptr;
    engine::TextMesh* bonusScoreText = nullptr;
    engine::SpriteRenderer* arrowSprite = nullptr;
    engine::SpriteRenderer* maxHealthBarBackground = nullptr;
    engine::SpriteRenderer* healthSlot = nullptr;

    engine::SkeletonAnimation* hitPowEffectAnimation = nullptr;
    engine::SkeletonAnimation* hitKnockoutEffectAnimation = nullptr;
    engine::SkeletonAnimation* powAnimation = nullptr;
    engine::SkeletonAnimation* knockoutAnimation = nullptr;
    engine::SceneObject* headBone = nullptr;

    engine::CircleCollider2D* bodyCollider = nullptr;
    engine::CircleCollider2D* groundAttackCollider = nullptr;

    // Skill effects the core resets, colours and scales (the skills drive them).
    engine::ParticleSystem* sprintParticle = nullptr;
    engine::ParticleSystem* healthRegenParticle = nullptr;
    engine::ParticleSystem* armorParticle = nullptr;
    engine::ParticleSystem* armorParticle2 = nullptr;
    engine::ParticleSystem* armorHitParticle = nullptr;
    engine::ParticleSystem* armorHitParticle2 = nullptr;
    engine::ParticleSystem* invisibleParticle = nullptr;
    engine::ParticleSystem* groundAttackParticle = nullptr;
    engine::ParticleSystem* groundAttackParticle2 = nullptr;
    engine::ParticleSystem* groundAttackParticle3 = nullptr;

    engine::Slot* bandanaSideSlot = nullptr;
    engine::Slot* bandanaTopSlot = nullptr;
    engine::Slot* tailSlot = nullptr;
    engine::Slot* handLeftTopSlot = nullptr;
    engine::Slot* handLeftFrontSlot = nullptr;
    engine::Slot* handRightTopSlot = nullptr;
    engine::Slot* handRightFrontSlot = nullptr;
    engine::Slot* headSlot = nullptr;
    engine::Slot* hair1Slot = nullptr;
    engine::Slot* hair2Slot = nullptr;

    SkinController* defaultSkin = nullptr;
    SkinController* equippedSkin = nullptr;

    // ---- identity ----
    int catId = 0;
    int skinId = 0;
    std::string catName;
    bool playWithRandomSkin = false;
    engine::Color catColor = engine::Color::White();
    engine::Color punchColor = engine::Color::White();
    engine::Color glowColor = engine::Color::White();
    engine::Color nameColor = engine::Color::White();

    // ---- spawn placement: where the fighter was last placed, and the search of the player's place ----
    engine::Vec2 newPosition{};
    struct SpawnSearch {
        float dist = 0;  // from the candidate point to the nearest fighter
        int tryCount = 0;
        engine::SceneObject* closestCatToSpawn = nullptr;
    } spawnSearch;

    // ---- captured on creation ----
    engine::Vec3 hitEffectFirstPosition{};
    engine::Vec3 handBonesFirstScale{1, 1, 1};
    float bodyColliderDefaultRadius = 0;
    engine::Vec2 heartIconDefaultSize{};

    // ---- values set on construction ----
    float particleIdleStartSize = 1.8f, particleUltimateStartSize = 1.9f;
    float particleIdleLifetime = 3.3f, particleUltimateLifetime = 3.5f;
    float growScaleConstant = 3, growTime = 0.2f;
    engine::Color changedColor{1, 0, 0, 1};
    float colorFadeOutTime = 0.1f;

    // ---- the running punch ----
    struct PunchRun {
        engine::Vec3 punchEndLocalPosition{}, changeForwardPositionValue{}, changeBackwardPositionValue{};
        float attackSpeedFactor = 1, changeAngleValue = 0, breakTime = 0;
        engine::Vec3 tempEulerAngles{};
    } punchRun;

    // The running invisibility sequence (its skill starts it; a landed or taken hit ends it).
    engine::Coroutine ultimateInvisibleAnim;

    // ---- damage ----
    // The running push-back.
    struct PushRun {
        engine::Vec3 pushEffectDirection{}, targetPosition{}, firstPosition{}, tempCatPosition{};
        float pushDistance = 0;
    } pushRun;
    // The pieces of the last knock-out burst.
    struct Burst {
        int numberOfPieces = 0;
        std::vector<engine::SceneObject*> pieceList;
        float baseDegree = 0, degree = 0;
        engine::Vec3 dragPositionVector{}, tempPiecePosition{};
    } burst;

    // ---- text and colour animations: hit flash, name fade, bonus text ----
    struct TextRun {
        engine::Color tempColor = engine::Color::White();
        engine::Color tempNameColor = engine::Color::White();
        engine::Vec3 tempBonusTextPos{};
        engine::Color tempBonusTextColor = engine::Color::White();
    } textRun;

    // What the fighter needs of its match; set when it is built, before it is first enabled. A fighter
    // without one runs on empty tuning and an empty match.
    void SetContext(const FighterContext& context) { context_ = &context; }
    const FighterContext& Context() const;
    const MatchTuning& Tuning() const;

    // ---- lifecycle ----
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

    // ---- identity and reset ----
    void SetName(const std::string& jellyname);
    void SetRandomName();
    void SetRandomSkin();
    void resetValues();
    void ConnectionLost();
    // The skin row of a random roll 0..105 (empty for the default-skin row).
    static const char* SkinNameForRoll(int roll);
    // Places the first-rank cursor left of the name, by the glyph advances of its first half.
    void PlaceFirstRankCursor();

    // ---- movement and growth ----
    void UpdateBody();
    bool isHitBorder() const;

    // ---- punching ----
    void Attack();
    void ChangeHandSide();

    // ---- damage and death ----
    void TakeDamage(Cat* enemyCat, const std::string& enemyName, float pushEffectConstant, int damageConstant);
    void StartPushEffect(engine::Vec3 enemyPosition, float enemySize, float pushEffectConstant);
    void UpdateHealth();
    void die(engine::Vec3 killerPosition, const std::string& killerName);
    void divideIntoPieces(engine::Vec2 divideDirection);
    void fadePlayerName(bool fadeOut, float time);
    void PowEffect_Complete();

    // ---- score, combo and levels ----
    void gainScore(float enemySize, bool punchScore, bool killScore, bool canShowGainedScore, float enemyBodyFactor);
    void LevelStep();

    // ---- ultimate hooks (the skills extend these) ----
    void Ultimate();
    void GainUltimateValue();
    void StopUltimateInvisible();
    // The skill entry operations (each checks its own guard).
    void UltimateSpeed() { skills.UltimateSpeed(); }
    void UltimateHealthRegen() { skills.UltimateHealthRegen(); }
    void UltimateSpin() { skills.UltimateSpin(); }
    void UltimateRage() { skills.UltimateRage(); }
    void UltimateDash() { skills.UltimateDash(); }
    void UltimateDoublePunch() { skills.UltimateDoublePunch(); }
    void UltimateArmor() { skills.UltimateArmor(); }
    void UltimateBigPunch() { skills.UltimateBigPunch(); }
    void UltimateInvisible() { skills.UltimateInvisible(); }
    void UltimateGroundAttack() { skills.UltimateGroundAttack(); }
    // The skill's working values and timelines.
    CatSkills skills{*this};
    // The piece count that fills the meter of the equipped skin's skill.
    int PieceCountForSkill() const;

    // ---- spawn placement ----
    void findClosestNinja(engine::Vec3 candidate);
    engine::Vec3 RandomSpawnPoint() const;

    // One scan of each kind (the scan sequences run these at their intervals).
    void ScanNearestRival();
    void ScanNearestPiece();
    // Tells the bot scanned before this one where this scan reads, and fetches what the next one reads.
    void ChainRivalScan();

    bool IsPlayer() const { return pController != nullptr; }
    // The fighter whose object name is the stored player name (the player's fighter in a match).
    bool IsNamedAsPlayer() const;
    static std::string StoredPlayerName();
    // The death message naming the killer: "'name' 击败了你", long names cut to 14 characters.
    static std::string KilledByText(const std::string& killerName);
    engine::Vec3 Position() const;
    // The scene's event bus, on which the fighter announces what happens to it (FighterEvents.h).
    engine::EventBus& Events() const;

    // ---- timed sequences ----
    engine::Task AttackAnim(engine::SceneObject* hand, engine::SceneObject* otherHand, engine::Vec3 startPosition,
                            engine::Vec3 attackStartPosition, engine::CircleCollider2D* handCollider);
    engine::Task PushEffect(engine::Vec3 enemyPosition, float enemySize, float pushEffectConstant);
    engine::Task HitFlash();
    engine::Task DeathSequence(std::string killerName);
    engine::Task NameFade(float time);
    engine::Task bonusScoreTextAnim();
    engine::Task HeartAnim();
    engine::Task courutineStarter(float time);
    engine::Task getNearestCat();
    engine::Task getNearestBoostPiece();

private:
    void FindSkeletonParts();
    static engine::SceneObject* SkeletonObject(engine::SkeletonAnimation* skeleton);
    static void TintSlot(engine::Slot* slot, engine::Color color);
    static engine::Color SlotColor(const engine::Slot* slot);
    static void SetSkeletonColor(engine::SkeletonAnimation* skeleton, engine::Color color);
    static engine::Color SkeletonColor(engine::SkeletonAnimation* skeleton);
    static void ShowSkeleton(engine::SkeletonAnimation* skeleton, bool shown);
    static void SetSkeletonAnimation(engine::SkeletonAnimation* skeleton, const std::string& name, bool loop,
                                     std::function<void()> onComplete = {});
    static void ClearSkeletonTracks(engine::SkeletonAnimation* skeleton);
    std::string SkeletonSkinName() const;
    void PlayerSound(const std::string& logPrefix, const std::string& clip) const;
    void EnableBot();
    void EnablePlayer();
    void ApplySkinToSkeleton(const std::string& skinName);
    void ColourDefaultSkinSlots(engine::Color color);
    void ColourFromSkin();
    void ApplyEffectColours();
    void ShowNextFistGlow();
    void PlacePlayer();
    void DespawnBotsNear(engine::Vec3 point);
    void ResetEffects();
    void ResetPlayerDisplay();
    void FetchTheNextFighter();
    void RunAnimationStep();
    bool SkeletonOnScreen();
    // A square around the fighter's origin that holds the put-away skeleton's bounds.
    engine::Rect AwaySquare();
    bool PlayingRun() const;
    void LevelStepIfProgressed();
    void HealthStep();
    void ShowHealthWidths(float whole, float partial);
    bool FullHealthShown(const MatchTuning& tuning) const;
    void ComboTimerStep();
    void SetHandAnimators(bool on);
    bool HandAnimatorsOn() const;
    void PlayHitEffects();
    void PlayKnockoutEffects();
    void ShakeCamera(float seconds, float strength);
    void LevelUp(float slot);
    void SetLevelBarFill(float fill);
    void SetLevelLabel(int level, bool fullLevel);
    float Slot() const;

    engine::Coroutine hitFlashRoutine_;
    engine::Coroutine bonusTextRoutine_;
    engine::Coroutine pushRoutine_;
    engine::Coroutine nameFadeRoutine_;
    engine::SceneObject* hitEffectHome_ = nullptr;
    bool maxLevelScoreTaken_ = false;
    // The fighter whose update ran last on this thread (it is told where the next one lies).
    static inline thread_local Cat* lastUpdated_ = nullptr;
};

}  // namespace game
