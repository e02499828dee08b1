#pragma once
// A fighter's ultimate skill: the dispatcher on the equipped skin's skill, the entry guard and the
// common entry steps of each of the ten skills, and the skills' timelines, which run as timed
// sequences of the fighter so they end when it is deactivated. The public skill flags stay on Cat.
#include "game/skills/DashSkill.h"
#include "game/skills/DoublePunchSkill.h"
#include "game/skills/GroundAttackSkill.h"
#include "game/skills/InvisibleSkill.h"
#include "game/skills/MegaPunchSkill.h"
#include "game/skills/SelfBuffSkills.h"
#include "game/skills/ShieldSkill.h"
#include "game/skills/SkillRig.h"
#include "game/skins/SkillType.h"

namespace game {

class Cat;

class CatSkills {
public:
    explicit CatSkills(Cat& cat);

    // The equipped skin's skill (SPEED for a fighter without a skin).
    SkillType EquippedSkill() const;
    // Whether the skill's entry guard lets it fire now.
    bool CanFire(SkillType skill) const;

    void Ultimate();
    void UltimateSpeed();
    void UltimateHealthRegen();
    void UltimateSpin();
    void UltimateRage();
    void UltimateDash();
    void UltimateDoublePunch();
    void UltimateArmor();
    void UltimateBigPunch();
    void UltimateInvisible();
    void UltimateGroundAttack();
    void StopUltimateInvisible();

    // Clears what the skills hold beyond the fighter's own reset: tweens still running, the shock wave,
    // the fist trigger's offset and the fist swing's rest pose.
    void Reset();

    const SelfBuffSkills& SelfBuffs() const { return selfBuffs_; }
    const DashSkill& Dash() const { return dash_; }

private:
    // Steps 1 and 2 of every firing: the meter empties and the skill is marked as running.
    void Begin(bool* ownFlag);
    // The last steps: counted, and the player sees the skill's name.
    void Fired(SkillType skill);
    void LogPlayerShield();

    Cat& cat_;
    SkillRig rig_;
    SelfBuffSkills selfBuffs_;
    DashSkill dash_;
    DoublePunchSkill doublePunch_;
    ShieldSkill shield_;
    MegaPunchSkill megaPunch_;
    InvisibleSkill invisible_;
    GroundAttackSkill groundAttack_;
};

}  // namespace game
