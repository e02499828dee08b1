// Score, the combo, the bonus text, and levelling with its heart (the HUD hears the rest as events).
#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterEvents.h"
#include "game/fighter/FighterMath.h"
#include "game/tuning/MatchTuning.h"
#include "game/ui/Hud.h"

namespace game {
using engine::Color;
using engine::Time;
using engine::Vec2;
using engine::Vec3;

// The base gain, the combo bonus and the body are settled in that order before ScoreGained goes
// out. A ComboCounted handler runs earlier and sees a score that still lacks the bonus.
void Cat::gainScore(float enemySize, bool punchScore, bool killScore, bool canShowGainedScore, float enemyBodyFactor) {
    const MatchTuning& tuning = Tuning();
    progress.tempGainedScore = enemySize * 2.5f * enemyBodyFactor;
    const int gained = FighterMath::ScoreGain(enemySize, enemyBodyFactor);
    progress.score += gained;
    int comboBonus = 0;
    // The text shows the base gain alone, because the combo bonus is worked out afterwards.
    // Restarting the routine lets a new gain replace a text that is still fading.
    if (canShowGainedScore && IsPlayer() && bonusScoreText) {
        bonusScoreText->text = std::string("+").append(std::to_string(gained));
        RestartCoroutine(bonusTextRoutine_, bonusScoreTextAnim());
    }
    if (punchScore) {
        ++progress.tempPunchCount;
        progress.comboTimer = tuning.initialComboTimer;
        // The first punch of a combo earns nothing extra; the second adds 20 points, the third 30.
        if (IsPlayer() && progress.tempPunchCount > 1) {
            Events().Publish(ComboCounted{this, progress.tempPunchCount});
            comboBonus = 10 * progress.tempPunchCount;
            progress.score += comboBonus;
        }
    }
    UpdateBody();
    Events().Publish(ScoreGained{this, gained + comboBonus, comboBonus, punchScore ? progress.tempPunchCount : 0,
                                 progress.score, punchScore, killScore, IsPlayer()});
}

// Runs by frames, not seconds: alpha falls by 0.008 a frame, so the text fades in about 125 frames
// and climbs about 5 units from y = 1.
engine::Task Cat::bonusScoreTextAnim() {
    if (!bonusScoreText) co_return;
    engine::SceneObject& text = bonusScoreText->Object();
    textRun.tempBonusTextPos = text.LocalPosition();
    textRun.tempBonusTextPos.y = 1;
    text.SetLocalPosition(textRun.tempBonusTextPos);
    textRun.tempBonusTextColor = bonusScoreText->color.WithAlpha(1);
    bonusScoreText->color = textRun.tempBonusTextColor;
    bonusScoreText->visible = true;
    while (textRun.tempBonusTextColor.a > 0) {
        textRun.tempBonusTextColor.a -= 0.008f;
        textRun.tempBonusTextPos.y += 0.04f;
        bonusScoreText->color = textRun.tempBonusTextColor;
        text.SetLocalPosition(textRun.tempBonusTextPos);
        co_await engine::NextFrame();
    }
    bonusScoreText->visible = false;
    bonusScoreText->color = textRun.tempBonusTextColor.WithAlpha(0);
    textRun.tempBonusTextPos.y = 0;
    text.SetLocalPosition(textRun.tempBonusTextPos);
}

// Walks up from the current row until the score fits. With limits 100 and 200 and a score of 250
// at level 1, the first sum, 100, is passed and the level becomes 2; the next sum is 300, so the
// level starts at 100 and the bar shows 150 / 200 = 0.75.
void Cat::LevelStep() {
    const MatchTuning& tuning = Tuning();
    if (tuning.levels.empty()) return;
    const float slot = Slot();
    const int n = static_cast<int>(tuning.levels.size());
    // A level past the last row also enters this branch, where the loop has no rows left, so
    // nothing more happens. A score at or above maxLevelScore skips it and gains one level per
    // call.
    if (progress.score < progress.maxLevelScore || progress.currentLevel > n) {
        for (int i = progress.currentLevel - 1; i <= n - 1; ++i) {
            int sum = 0;
            // Each limitScore is the length of its own level, so the score at which a level ends
            // is the sum of all rows up to it.
            for (int k = 0; k <= i; ++k) sum += tuning.levels[static_cast<size_t>(k)].limitScore;
            progress.tempLevelScore = sum;
            const int limit = tuning.levels[static_cast<size_t>(i)].limitScore;
            // A score equal to the sum still belongs to this level; it takes one point more to
            // move on.
            if (progress.score <= sum) {
                progress.thisLevelScore = sum - limit;
                // A row with a zero limit would divide by zero, so the bar is left as it is.
                if (IsPlayer() && limit != 0)
                    SetLevelBarFill(
                        static_cast<float>(i == 0 ? progress.score : progress.score - progress.thisLevelScore) /
                        static_cast<float>(limit));
                return;
            }
            LevelUp(slot);
            if (IsPlayer()) {
                StartCoroutine(HeartAnim());
                SetLevelLabel(progress.currentLevel, false);
            }
            progress.thisLevelScore = sum - limit;
        }
        return;
    }
    LevelUp(slot);
    if (IsPlayer()) {
        SetLevelBarFill(0);
        SetLevelLabel(progress.currentLevel, true);
    }
    progress.thisLevelScore = progress.maxLevelScore - tuning.levels.back().limitScore;
}

// Maximum and current health rise by the same slot, so the missing amount stays the same: 30 of
// 100 with a slot of 20 becomes 50 of 120.
void Cat::LevelUp(float slot) {
    ++progress.currentLevel;
    vitals.maxHealth += slot;
    vitals.health += slot;
    UpdateHealth();
    const MatchTuning& tuning = Tuning();
    // The table has one row per level, so with three rows level 4 is the final one.
    const bool finalLevel = progress.currentLevel > static_cast<int>(tuning.levels.size());
    Events().Publish(LeveledUp{this, progress.currentLevel, finalLevel, IsPlayer()});
}

void Cat::SetLevelBarFill(float fill) {
    if (IsPlayer()) Events().Publish(LevelBarChanged{this, fill});
}

void Cat::SetLevelLabel(int level, bool fullLevel) {
    if (IsPlayer()) Events().Publish(LevelLabelChanged{this, level, fullLevel});
}

engine::Task Cat::HeartAnim() {
    co_await engine::WaitSeconds{0.1f};
    engine::SceneObject* heart = Context().playerHeartIcon;
    if (!heart) co_return;
    heart->SetActive(true);
    const float canvasHeight = Hud::Size(Context().canvas).y;
    const Vec2 grown = heartIconDefaultSize * 1.2f;
    engine::Sequence s = engine::Tweens::CreateSequence();
    // The move and the growth are joined and run together: on a canvas 1000 high the target is y =
    // -500, while the icon grows to 1.2 times its default size.
    s.Append(Hud::MoveAnchored(heart, {0, -0.5f * canvasHeight}, 1))
        .Join(Hud::SizeTo(heart, grown, 1))
        .OnComplete([this, heart] {
            // Hidden first, so the jump back to the level bar is not seen. Position and size are
            // restored for the next level-up.
            heart->SetActive(false);
            if (engine::SceneObject* home = Context().levelBarHeart)
                Hud::SetAnchoredPosition(heart, Hud::AnchoredPosition(home));
            Hud::SetSize(heart, heartIconDefaultSize);
        });
    s.SetTarget(*heart);
}

}  // namespace game
