#include <gtest/gtest.h>

#include "game/FighterPrefab.h"
#include "game/tuning/MatchTuning.h"

namespace {

// The dash and double punch phases run on the right fist's local y (its forward is -y): each target
// must lie on the side of the fist's previous pose that its phase moves towards.
TEST(SkillTuning, StrikePosesFollowTheFistsAxis) {
    const game::MatchTuning t = game::MatchTuning::Load();
    const float restY = game::FighterPrefab{}.rightFistRest.y;
    EXPECT_GT(t.dashRightHandStartPosition.y, restY);
    EXPECT_LT(t.dashRightHandPreAttackPosition.y, t.dashRightHandStartPosition.y);
    EXPECT_GT(t.dashRightHandPreAttackPosition.y, t.dashRightHandLastPosition.y);
    EXPECT_LT(t.dashRightHandLastPosition.y, restY);
    EXPECT_GT(t.dashAttackSecondPhaseEndFactor, 0);
    EXPECT_GT(t.doublePunchRightHandStartPosition.y, restY);
    EXPECT_LT(t.doublePunchRightHandLastPosition.y, t.doublePunchRightHandStartPosition.y);
    EXPECT_LT(t.doublePunchRightHandLastPosition.y, restY);
    EXPECT_GT(t.doublePunchAttackSpeedStartFactor, 0);
}

TEST(SkillTuning, TimedSkillsOutlastTheirFixedSteps) {
    const game::MatchTuning t = game::MatchTuning::Load();
    EXPECT_GT(t.ultimateArmorTime, 0.6f);   // the shield fades during its last 0.6 s
    EXPECT_GT(t.bigPunchAnimTime, 0.1f);    // the giant-fist glow starts after 0.1 s
    EXPECT_GT(t.dashCameraDampingReverseTime, 0);
    for (float time : {t.dashStartTime, t.dashPreAttackTime, t.dashAttackFirstPhaseTime, t.dashAttackSecondPhaseTime,
                       t.dashFinishTime, t.doublePunchStartTime, t.doublePunchAttackTime, t.doublePunchFinishTime})
        EXPECT_GT(time, 0);
}

}  // namespace
