/*
 * Decides whether a cat may use its ultimate and starts it. Ultimate picks the method for the
 * equipped skill; each such method asks CanFire, spends the charge and raises the flags through
 * Begin, starts the skill and reports through Fired. The state they share is the cat's skillState.
 * Begin comes before the start so that the skill finds its flags set, and Fired comes last so that
 * listeners hear only of skills that were started.
 */
#include "game/skills/CatSkills.h"

#include "engine/camera/FollowCamera2D.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterEvents.h"
#include "game/fighter/LoopAnimator.h"
#include "game/tuning/MatchTuning.h"
#include "game/skins/SkinController.h"
#include "game/ui/AudioManager.h"

namespace game {

CatSkills::CatSkills(Cat& cat)
    : cat_(cat),
      rig_(cat),
      selfBuffs_(cat, rig_),
      dash_(cat, rig_),
      doublePunch_(cat, rig_),
      shield_(cat),
      megaPunch_(cat, rig_),
      invisible_(cat, rig_),
      groundAttack_(cat, rig_) {}

// A cat without a skin falls back to SPEED, the same skill that the default branch of Ultimate
// runs.
SkillType CatSkills::EquippedSkill() const {
    return cat_.equippedSkin ? cat_.equippedSkin->skillType : SkillType::SPEED;
}

// Every skill needs canUseUltimate and a living cat. All but ARMOR also need the cat not to be
// attacking, so armor can be raised in mid-punch. HEALTH is refused at full health, which keeps
// the charge. SPIN and RAGE test their own flag instead of isPlayingUltimate, so they can start
// during another ultimate once canUseUltimate is true again.
bool CatSkills::CanFire(SkillType skill) const {
    const Cat& c = cat_;
    const bool ready = c.skillState.canUseUltimate && !c.vitals.isDead;
    const bool free = ready && !c.punch.isAttacking;
    switch (skill) {
        case SkillType::HEALTH:
            return !c.skillState.isPlayingUltimate && free && c.vitals.health != c.vitals.maxHealth;
        case SkillType::SPIN:
            return !c.skillState.isSpinning && free;
        case SkillType::RAGE:
            return !c.skillState.isRaging && free;
        case SkillType::MEGA_PUNCH:
        case SkillType::INVISIBLE:
        case SkillType::GROUND_ATTACK: return free;
        case SkillType::ARMOR:
            return !c.skillState.isPlayingUltimate && ready && !c.skillState.hasArmor;
        // SPEED, DASH and DOUBLE_PUNCH end up here.
        default:
            return !c.skillState.isPlayingUltimate && free;
    }
}

void CatSkills::Ultimate() {
    switch (EquippedSkill()) {
        case SkillType::HEALTH: UltimateHealthRegen(); break;
        case SkillType::SPIN: UltimateSpin(); break;
        case SkillType::RAGE: UltimateRage(); break;
        case SkillType::DASH: UltimateDash(); break;
        case SkillType::DOUBLE_PUNCH: UltimateDoublePunch(); break;
        case SkillType::ARMOR: UltimateArmor(); break;
        case SkillType::MEGA_PUNCH: UltimateBigPunch(); break;
        case SkillType::INVISIBLE: UltimateInvisible(); break;
        case SkillType::GROUND_ATTACK: UltimateGroundAttack(); break;
        default: UltimateSpeed(); break;
    }
}

// Empties the charge and clears canUseUltimate together, so a second press fails in CanFire.
// ownFlag is the skill's own marker in skillState, or null for SPEED and HEALTH, which pass none.
// Nothing here lowers the flags again.
void CatSkills::Begin(bool* ownFlag) {
    cat_.skillState.ultimateValue = 0;
    if (ownFlag) *ownFlag = true;
    cat_.skillState.isPlayingUltimate = true;
    cat_.skillState.canUseUltimate = false;
}

// A refused skill returns before this call, so neither the count nor the event includes it.
void CatSkills::Fired(SkillType skill) {
    ++cat_.skillState.ultimateClickCount;
    cat_.Events().Publish(SkillFired{&cat_, skill, cat_.IsPlayer()});
}

void CatSkills::UltimateSpeed() {
    if (!CanFire(SkillType::SPEED)) return;
    Begin(nullptr);
    cat_.StartCoroutine(selfBuffs_.UltimateSpeedAnim());
    Fired(SkillType::SPEED);
}

void CatSkills::UltimateHealthRegen() {
    if (!CanFire(SkillType::HEALTH)) return;
    Begin(nullptr);
    // A plain call, not a coroutine started on the cat as for the other skills.
    selfBuffs_.UltimateHealthAnim();
    Fired(SkillType::HEALTH);
}

void CatSkills::UltimateSpin() {
    if (!CanFire(SkillType::SPIN)) return;
    Begin(&cat_.skillState.isSpinning);
    cat_.StartCoroutine(selfBuffs_.SpinCourutine());
    Fired(SkillType::SPIN);
}

void CatSkills::UltimateRage() {
    if (!CanFire(SkillType::RAGE)) return;
    Begin(&cat_.skillState.isRaging);
    cat_.StartCoroutine(selfBuffs_.RageCourutine());
    Fired(SkillType::RAGE);
}

void CatSkills::UltimateDash() {
    if (!CanFire(SkillType::DASH)) return;
    Begin(&cat_.skillState.isInDashUltimate);
    // Damage is off and the body kinematic before the routine is started, so the dash begins with
    // both already in force.
    cat_.vitals.canTakeDamage = false;
    if (cat_.rgbd) cat_.rgbd->SetKinematic(true);
    // Cleared so that an abort left from an earlier dash does not count for this one.
    cat_.skillState.isDashAborted = false;
    cat_.StartCoroutine(dash_.DashUltimateAnim());
    Fired(SkillType::DASH);
}

void CatSkills::UltimateDoublePunch() {
    if (!CanFire(SkillType::DOUBLE_PUNCH)) return;
    Begin(&cat_.skillState.isInDoublePunchUltimate);
    cat_.StartCoroutine(doublePunch_.DoublePunchUltimateAnim());
    Fired(SkillType::DOUBLE_PUNCH);
}

void CatSkills::UltimateArmor() {
    if (!CanFire(SkillType::ARMOR)) return;
    // Comes after the check, so a refused press makes no sound.
    LogPlayerShield();
    Begin(&cat_.skillState.hasArmor);
    cat_.StartCoroutine(shield_.UltimateArmorCourutine());
    Fired(SkillType::ARMOR);
}

void CatSkills::UltimateBigPunch() {
    if (!CanFire(SkillType::MEGA_PUNCH)) return;
    Begin(&cat_.skillState.hasBigPunch);
    cat_.StartCoroutine(megaPunch_.UltimateBigPunchAnim());
    Fired(SkillType::MEGA_PUNCH);
}

void CatSkills::UltimateInvisible() {
    if (!CanFire(SkillType::INVISIBLE)) return;
    Begin(&cat_.skillState.isInvisible);
    // The handle is kept on the cat, unlike those of the other skills; this skill also has a stop
    // method.
    cat_.ultimateInvisibleAnim = cat_.StartCoroutine(invisible_.UltimateInvisibleAnim());
    Fired(SkillType::INVISIBLE);
}

void CatSkills::UltimateGroundAttack() {
    if (!CanFire(SkillType::GROUND_ATTACK)) return;
    Begin(&cat_.skillState.isPlayingGroundAttack);
    cat_.StartCoroutine(groundAttack_.UltimateGroundAttackAnim());
    Fired(SkillType::GROUND_ATTACK);
}

void CatSkills::StopUltimateInvisible() { invisible_.StopUltimateInvisible(); }

void CatSkills::LogPlayerShield() {
    if (!cat_.IsNamedAsPlayer()) return;
    // Without an audio manager the sound is skipped and the log line is still written.
    if (AudioManager* audio = AudioManager::GetInstance()) audio->Play("skill");
    engine::Log::Debug("技能::" + cat_.Object().Name());
}

void CatSkills::Reset() {
    selfBuffs_.Reset();
    dash_.Reset();
    doublePunch_.Reset();
    groundAttack_.Reset();
    if (cat_.punch.right.handCollider) cat_.punch.right.handCollider->SetOffset({});
    // Comes last so that the captured rest pose is the one left by the resets above; a missing
    // animator is skipped.
    for (LoopAnimator* animator : {cat_.punch.left.handAnimator, cat_.punch.right.handAnimator})
        if (animator) animator->CaptureRestPose();
}

}  // namespace game
