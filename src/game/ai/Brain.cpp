/*
 * Steers a bot fighter: it chooses a heading, turns towards it, sets the velocity and decides when
 * to punch or fire a skill. Scan reports set the state and may redirect the bot, and DecisionTick
 * periodically turns the state into newDirection, the wanted heading. Each update of a living
 * fighter then runs the arena bounds, Steer, ApplyVelocity and the fist swing in that order, so
 * direction follows newDirection and velocity follows direction. isOnEdge and isRotating hold back
 * new decisions while the bot returns to the arena or aims. The update also notes the memory it
 * read, so that the next frame can fetch it early.
 */
#include "game/ai/Brain.h"

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody2D.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterMath.h"
#include "game/fighter/FighterMovement.h"
#include "game/fighter/LoopAnimator.h"
#include "game/match/GameManager.h"
#include "game/skins/SkinController.h"

namespace game {
using engine::Random;
using engine::Time;
using engine::Vec2;

namespace {
// Above this angle Steer turns in steps; at or below it the heading snaps to the wanted one.
constexpr float kSharpTurnDegrees = 30;
// Both values are written into stateTimer_ as a head start, so the next decision waits only for
// what is left of kDecisionPeriod.
constexpr float kEdgeStateTimer = 1;
constexpr float kRageStateTimer = 2;

// Angle in degrees from 0 to 180; perpendicular vectors give a dot product of 0 and so 90. A zero
// vector gives 0, which lets a standing bot take a new heading at once. The clamp is needed
// because rounding can push the ratio just past 1, where acos returns NaN.
float UnsignedAngle(Vec2 a, Vec2 b) {
    float denom = std::sqrt(a.SqrLength() * b.SqrLength());
    if (denom < 1e-15f) return 0;
    return std::acos(std::clamp(Vec2::Dot(a, b) / denom, -1.0f, 1.0f)) * engine::kRad2Deg;
}

// One bit per skill type, so several types can be joined into a mask: a type with value 3 becomes
// 8.
int SkillBit(SkillType t) { return 1 << static_cast<int>(t); }
}  // namespace

void Brain::OnCreate() {
    ownerCat_ = GetComponent<Cat>();
    if (ownerCat_) ownerCat_->scanListener = this;
    velocity = direction = {};
    lastDirection = {0, 1};
}

void Brain::OnEnable() {
    state = AIState::Idle;
    // Either flag left set from an earlier life would keep DecisionTick from running.
    isOnEdge = isRotating = false;
    direction = {1, 0};
    cross_ = {};
    velocity = {};
    angle = 0;
    // With the timer already at its limit, the MovementAI call below picks a random heading as
    // soon as the frame's delta is above zero.
    movementDecisionTimer = movementDecisionRate;
    if (ownerCat_) ownerCat_->steering.Reset(direction, lastDirection, velocity);
    MovementAI();
}

void Brain::OnStart() { MovementAI(); }

// A player in sight wins over everything else. Otherwise an active rival nearer than kSightRange
// makes the bot target it, and without one the bot falls back to Idle, except that Farming is
// kept.
void Brain::RivalScanned(bool playerInSight) {
    if (playerInSight) {
        state = AIState::Targetting;
        return;
    }
    const Cat* rival = ownerCat_ ? ownerCat_->nearestCat : nullptr;
    if (!rival || !rival->Object().ActiveInHierarchy()) {
        if (state != AIState::Farming) state = AIState::Idle;
    } else if (engine::Vec3::Distance(rival->Position(), ownerCat_->Position()) < kSightRange) {
        state = AIState::Targetting;
    } else if (state != AIState::Farming) {
        state = AIState::Idle;
    }
}

// These are the brain's own fields that RivalScanned reads; keep the two in step.
void Brain::NoteScanReads(NextScan& note) const {
    note.Add(&ownerCat_);
    note.Add(&state);
}

void Brain::PieceScanned() {
    if (!ownerCat_ || difficulty == AIDifficulty::Hunter) return;
    const Vec2 toPiece = ownerCat_->pieceDirectionOnFloor;
    // The range is tested on each axis, so it covers a square around the fighter and not a circle.
    if (std::fabs(toPiece.x) < kPieceTurnRange && std::fabs(toPiece.y) < kPieceTurnRange) {
        // Restarting the timer keeps MovementAI from soon replacing the piece's heading with a
        // random one.
        movementDecisionTimer = 0;
        newDirection = toPiece.Normalized();
    }
}

bool Brain::IsPunching() const { return ownerCat_ && ownerCat_->punch.isAttacking; }

Brain::~Brain() = default;

void Brain::OnUpdate() {
    if (!ownerCat_) return;
    // The place is taken before the death check, so dead fighters keep theirs and the places of
    // the brains after them don't shift.
    const size_t place = TakeUpdatePlace();
    if (!ownerCat_->vitals.isDead) {
        if (!isOnEdge && !isRotating) DecisionTick();
        // Runs after the decision so that the heading back into the arena overrides whatever was
        // just chosen.
        checkBoundries();
        Steer();
        ApplyVelocity();
        UpdateFistSwing();
    }
    NoteUpdateReads(place);
}

namespace {
// The notes of the brains' updates of a frame, by their place in the update order.
using UpdateNote = LineNote<12>;
// With fewer brains than this the frame's data stays in the caches and the notes would only cost.
constexpr size_t kNotedFrom = 256;
// Tells NoteUpdateReads that nothing is being noted this frame.
constexpr size_t kNoPlace = SIZE_MAX;
struct UpdateOrder {
    std::vector<UpdateNote> notes;
    int64_t frame = -1;
    size_t place = 0;
    bool noting = false;  // last frame had kNotedFrom brain updates or more
};
// Each thread that updates brains counts its own places and keeps its own notes.
thread_local UpdateOrder updateOrder;
}  // namespace

// The brains, their fighters and bodies and their fists' animators lie apart in memory, and the update
// needs them at once. The brains keep their order from frame to frame: each notes the lines it read at
// its place in the order, and the brain at the place before asks for them at the start of its next
// update, so they arrive while the fighter in between is updated.
size_t Brain::TakeUpdatePlace() {
    UpdateOrder& order = updateOrder;
    if (order.frame != Time::Frame()) {
        order.frame = Time::Frame();
        // Here place still holds the number of updates in the last frame, so it has to be read
        // before the reset below. After a frame with 300 updates noting is on; after one with 200
        // it is off.
        order.noting = order.place >= kNotedFrom;
        order.place = 0;
    }
    const size_t place = order.place++;
    if (!order.noting) return kNoPlace;
    // The next place's note still holds what was read in an earlier frame, because that brain has
    // yet to update. In the first noted frame there is none to fetch.
    if (place + 1 < order.notes.size()) order.notes[place + 1].Fetch();
    if (place >= order.notes.size()) order.notes.resize(place + 1);
    return place;
}

void Brain::NoteUpdateReads(size_t place) const {
    if (place == kNoPlace || place >= updateOrder.notes.size()) return;
    UpdateNote& note = updateOrder.notes[place];
    const Cat& cat = *ownerCat_;
    // The earlier frame's lines are dropped first, or the note would go on collecting old
    // addresses.
    note.Clear();
    note.Add(&ownerCat_);
    note.Add(&sharpTurn_);
    // The fighter's skill flags and punch flags with the fists (its step fetches its own first lines and
    // its object for the next fighter), and its turned body.
    note.Add(&cat.skillState);
    note.Add(&cat.punch.left.handAnimator);
    if (cat.body) note.Add(cat.body);
    // A component's enabled flag lies within its first 16 bytes.
    if (const LoopAnimator* left = cat.punch.left.handAnimator) note.AddRange(left, 16);
    // The velocity goes to the body's own fields, right after the component's.
    if (const engine::RigidBody2D* body = cat.steering.appliedTo)
        note.AddRange(reinterpret_cast<const char*>(body) + sizeof(engine::Component), 64);
}

void Brain::DecisionTick() {
    stateTimer_ += Time::Delta();
    if (stateTimer_ <= kDecisionPeriod) return;
    Cat& cat = *ownerCat_;
    // Rage and invisibility force targeting at each decision, whatever the last scan reported.
    if (cat.skillState.isRaging || cat.skillState.isInvisible) state = AIState::Targetting;
    // Has to come before the switch, since the targeting case may give the timer a head start that
    // a later reset would wipe.
    stateTimer_ = 0;
    const Vec2 own = cat.Position().xy();
    switch (state) {
        case AIState::Targetting:
            if (cat.nearestCat) TargetAI(cat.nearestCat->Position().xy() - own);
            if (cat.skillState.isRaging || cat.skillState.isInvisible) stateTimer_ = kRageStateTimer;
            break;
        case AIState::Farming:
            newDirection = (cat.nearestPiece.xy() - own).Normalized();
            movementDecisionTimer = 0;
            break;
        case AIState::Idle: MovementAI(); break;
    }
    if (state == AIState::Idle && direction == Vec2{}) {
        movementDecisionTimer = 0;
        MovementAI();
    }
}

// Outside the arena the offending axis of the heading is made to point inwards: past the right
// edge (0.6, 0.8) becomes (-0.6, 0.8), and a heading that already points inwards stays as it is.
// The x limits are tested first, so in a corner y is corrected only once x is back in range.
bool Brain::checkBoundries() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return false;
    const Vec2 p = Object().Position().xy();
    Vec2 heading = direction;
    if (p.x > gm->tuning.max_x_position)
        heading = {-std::fabs(direction.x), direction.y};
    else if (p.x < gm->tuning.min_x_position)
        heading = {std::fabs(direction.x), direction.y};
    else if (p.y > gm->tuning.max_y_position)
        heading = {direction.x, -std::fabs(direction.y)};
    else if (p.y < gm->tuning.min_y_position)
        heading = {direction.x, std::fabs(direction.y)};
    else {
        isOnEdge = false;
        return false;
    }
    stateTimer_ = kEdgeStateTimer;
    // Both headings are set, because Steer would otherwise turn the bot back towards the old
    // newDirection.
    direction = newDirection = heading;
    isOnEdge = true;
    return true;
}

// Moves direction towards newDirection. A zero newDirection stops the bot, and a punch freezes the
// heading unless the bot is raging.
void Brain::Steer() {
    Cat& cat = *ownerCat_;
    if (newDirection == Vec2{}) {
        direction = {};
    } else {
        if (!IsPunching() || cat.skillState.isRaging) {
            if (cat.skillState.isRaging) {
                // A raging bot turns slowly: with a delta of 0.02 s the heading moves 2% of the
                // way per update.
                direction = Vec2::Lerp(direction, newDirection, Time::Delta());
            } else if (IsSharpTurn()) {
                // A positive z means the wanted heading lies to the left. From (0, 1) to (-1, 0)
                // it is 0*0 - 1*(-1) = 1, so the body's right vector is subtracted and the heading
                // leans left.
                cross_ = {0, 0, direction.x * newDirection.y - direction.y * newDirection.x};
                engine::SceneObject& turned = cat.body ? *cat.body : Object();
                const Vec2 right = Vec2{1, 0}.Rotated(turned.Rotation());
                // A higher rotationSpeed gives a smaller step and a slower turn: 8 gives 0.125 per
                // update. Zero gives no step, which avoids dividing by zero.
                const float step = cat.motion.rotationSpeed != 0 ? 1 / cat.motion.rotationSpeed : 0;
                if (cross_.z > 0)
                    direction -= right * step;
                else
                    direction += right * step;
            } else {
                direction = newDirection;
            }
        }
        angle = headingAngle_.Get(direction, FighterMath::SignedAngleFromUp) + 360;
        // During these skills the body's rotation is left alone, although angle is still updated.
        if (!cat.skillState.isSpinning && !cat.skillState.isInDashUltimate && !cat.skillState.isInDoublePunchUltimate &&
            cat.body)
            cat.body->SetRotation(angle);
    }
    // The blend and the side step change the vector's length; without this the speed in
    // ApplyVelocity would change with it.
    direction = direction.Normalized();
    // lastDirection keeps the last heading that wasn't zero, and stays fixed through a punch or
    // dash unless the bot is raging.
    if (direction != Vec2{} && ((!IsPunching() && !cat.skillState.isInDashUltimate) || cat.skillState.isRaging))
        lastDirection = direction;
}

bool Brain::IsSharpTurn() {
    return sharpTurn_.Get({direction, newDirection},
                          [](Turn t) { return UnsignedAngle(t.from, t.to) > kSharpTurnDegrees; });
}

// Spinning is tested first, so it sets the speed even if a dash or double punch flag is also on;
// those two alone hold the steering velocity at zero.
void Brain::ApplyVelocity() {
    Cat& cat = *ownerCat_;
    if (cat.skillState.isSpinning)
        velocity = direction * cat.motion.spinMovementSpeed;
    else if (cat.skillState.isInDashUltimate || cat.skillState.isInDoublePunchUltimate)
        velocity = {};
    else
        velocity = direction * cat.motion.movementSpeed;
    cat.steering.Steer(direction, lastDirection, velocity);
    // Nothing runs between this update and the movement's: the steering may reach the body at once.
    if (cat.steering.fresh && cat.movement) cat.movement->ApplySteering();
}

void Brain::UpdateFistSwing() {
    Cat& cat = *ownerCat_;
    // While spinning, the animators stay as they are.
    if (cat.skillState.isSpinning) return;
    LoopAnimator* left = cat.punch.left.handAnimator;
    LoopAnimator* right = cat.punch.right.handAnimator;
    const bool swing = direction != Vec2{} && !cat.vitals.isPlayingPushEffect && !IsPunching() &&
                       !cat.skillState.isInDashUltimate && !cat.skillState.isInDoublePunchUltimate &&
                       !cat.skillState.isRaging;
    // The left animator's flag stands for both fists. Without a left one, the right is not
    // switched either.
    const bool leftOn = left && left->Enabled();
    if (swing) {
        // canAttack matters only for starting the swing; a swing already running goes on without
        // it.
        if (cat.punch.canAttack && left && !leftOn) {
            left->SetEnabled(true);
            if (right) right->SetEnabled(true);
        }
    } else if (leftOn) {
        left->SetEnabled(false);
        if (right) right->SetEnabled(false);
    }
}

void Brain::MovementAI() {
    if (!ownerCat_) return;
    Cat& cat = *ownerCat_;
    movementDecisionTimer += Time::Delta();
    if (movementDecisionTimer > movementDecisionRate) getNewPosition(false);
    if (cat.equippedSkin) CheckForHealthRegen();
    if (cat.nearestCat && Vec2::Distance(cat.nearestCat->Position().xy(), cat.Position().xy()) < kSightRange) {
        // A rival in sight replaces the random heading with one straight away from it.
        newDirection = (cat.Position().xy() - cat.nearestCat->Position().xy()).Normalized();
        randomRun_ = static_cast<float>(Random::Range(0, 10));
        // Holds this retreat by suspending decisions for 1 to 1.5 s, without a punch at the end.
        if (randomRun_ <= 2) StartCoroutine(attackTurner(Random::Range(1.0f, 1.5f), false));
    }
}

// Either reverses the present heading or draws a random one; in both cases the wandering timer
// starts again.
void Brain::getNewPosition(bool turnBack) {
    if (turnBack) {
        newDirection = (-direction).Normalized();
    } else {
        horizontalMovement_ = Random::Range(-1.0f, 1.0f);
        verticalMovement_ = Random::Range(-1.0f, 1.0f);
        newDirection = Vec2{horizontalMovement_, verticalMovement_}.Normalized();
    }
    movementDecisionTimer = 0;
}

void Brain::RunToPieces(Vec2 pieceDirection) {
    newDirection = pieceDirection.Normalized();
    movementDecisionTimer = 0;
}

// Decides between attack and retreat for a living target in sight. A bot that isn't larger attacks
// on a draw below 7, a larger one on a draw above 1, so with a draw of 8 and no skill active the
// first flees and the second attacks. Raging or spinning replaces the draw. An invisible bot that
// isn't larger also needs at least 100 health to attack.
void Brain::TargetAI(Vec2 targetdirection) {
    Cat& cat = *ownerCat_;
    Cat* target = cat.nearestCat;
    if (!target || target->vitals.isDead || !(targetdirection.Length() < kSightRange)) return;
    const bool bigger = cat.vitals.bodySize > target->vitals.bodySize;
    bool attack = false;
    // In mid-punch without rage attack stays false, so the bot backs off.
    if (!IsPunching() || cat.skillState.isRaging) {
        randomRun_ = static_cast<float>(Random::Range(0, 10));
        if (!bigger)
            attack = (randomRun_ < 7 || cat.skillState.isRaging || cat.skillState.isSpinning) &&
                     (!cat.skillState.isInvisible || cat.vitals.health >= 100);
        else
            attack = randomRun_ > 1 || cat.skillState.isRaging || cat.skillState.isSpinning ||
                     (cat.skillState.isInvisible && cat.vitals.health >= 100);
    }
    if (attack) {
        newDirection = targetdirection.Normalized();
        const float aim = bigger ? Random::Range(0.4f, 0.8f) : Random::Range(0.2f, 0.5f);
        StartCoroutine(attackTurner(aim, true));
        return;
    }
    newDirection = (-targetdirection).Normalized();
    StartCoroutine(attackTurner(Random::Range(0.2f, 0.5f), false));
    // A skin has a single skillType, so at most one of these three checks can fire.
    CheckForHealthRegen();
    CheckForSpeedBoost();
    CheckForInvisible();
}

// Holds back new decisions for aimTime while Steer goes on turning the bot to its heading, then
// attacks if asked to. The fighter's state is read again after the wait because it may have
// changed or died meanwhile.
engine::Task Brain::attackTurner(float aimTime, bool isAttacking) {
    isRotating = true;
    co_await engine::WaitSeconds{aimTime};
    isRotating = false;
    Cat& cat = *ownerCat_;
    if (!isAttacking || cat.vitals.isDead) co_return;
    randomRun_ = static_cast<float>(Random::Range(0, 10));
    // Health, speed and invisibility are left out of this mask; the CheckFor methods fire those.
    const int fighting = SkillBit(SkillType::RAGE) | SkillBit(SkillType::SPIN) | SkillBit(SkillType::DOUBLE_PUNCH) |
                         SkillBit(SkillType::DASH) | SkillBit(SkillType::ARMOR) | SkillBit(SkillType::MEGA_PUNCH);
    if (randomRun_ <= 3 && cat.skillState.canUseUltimate && !cat.skillState.isPlayingHealthAnim && !cat.vitals.isDead &&
        CanFireSkillOf(fighting))
        cat.Ultimate();
    // Tested after the ultimate so that any flags it has changed, such as rage, are taken into
    // account.
    if (!cat.punch.isAttacking && !cat.skillState.isRaging && !cat.skillState.isSpinning && cat.punch.canAttack &&
        !cat.vitals.isDead && !cat.skillState.isInvisible)
        cat.Attack();
    // An invisible bot holds its punch until invisibleTimer is above 1 and a rival is closer than
    // 5.
    if (cat.skillState.isInvisible && cat.skillState.invisibleTimer > 1 && cat.nearestCat &&
        Vec2::Distance(cat.nearestCat->Position().xy(), cat.Position().xy()) < 5)
        cat.Attack();
}

// Compares only the skin's skill type and says nothing about whether the skill is ready. It is
// false without a fighter or skin, so callers may use ownerCat_ freely after a true answer.
bool Brain::CanFireSkillOf(int skillTypeMask) const {
    const SkinController* skin = ownerCat_ ? ownerCat_->equippedSkin : nullptr;
    return skin && (skillTypeMask & SkillBit(skin->skillType)) != 0;
}

void Brain::CheckForHealthRegen() {
    if (!CanFireSkillOf(SkillBit(SkillType::HEALTH))) return;
    randomRun_ = static_cast<float>(Random::Range(0, 10));
    // At full health the skill is kept, whatever the draw.
    if (randomRun_ <= 2 && ownerCat_->vitals.health < ownerCat_->vitals.maxHealth) ownerCat_->Ultimate();
}

void Brain::CheckForSpeedBoost() {
    if (!CanFireSkillOf(SkillBit(SkillType::SPEED))) return;
    randomRun_ = static_cast<float>(Random::Range(0, 10));
    if (randomRun_ <= 2) ownerCat_->Ultimate();
}

void Brain::CheckForInvisible() {
    if (!CanFireSkillOf(SkillBit(SkillType::INVISIBLE))) return;
    randomRun_ = static_cast<float>(Random::Range(0, 10));
    if (randomRun_ <= 2) ownerCat_->Ultimate();
}

}  // namespace game
