#pragma once
// The labels of the ten ultimate skills: the skill popup's animation trigger and the title shown in
// the popup and as the big skill name when the player fires. Read from assets/skill_labels.json.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/skins/SkillType.h"

namespace game {

struct SkillLabel {
    std::string trigger;
    std::string title;
};

// A label text that cannot be used: unreadable JSON, a missing skill or a missing text.
class SkillLabelsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SkillLabels {
public:
    static constexpr int kSkillCount = 10;

    // An object keyed by skill name ("SPEED" ... "GROUND_ATTACK", as in the skin table), each
    // {"trigger", "title"}.
    static SkillLabels FromJson(std::string_view text);
    // The "skill_labels.json" resource, read on first use. A broken or missing file logs an error once
    // and leaves every label empty.
    static const SkillLabels& Shared();

    // A value outside the enumeration gets the SPEED row.
    const SkillLabel& For(SkillType skill) const;
    const std::string& Title(SkillType skill) const { return For(skill).title; }
    const std::string& Trigger(SkillType skill) const { return For(skill).trigger; }

    // The row of a skill: its enumeration value, 0 (SPEED) for values outside the enumeration.
    static int Index(SkillType skill);

private:
    std::array<SkillLabel, kSkillCount> rows_;
};

}  // namespace game
