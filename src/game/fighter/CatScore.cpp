// Score, the combo and its label, the bonus text, and levelling with its bar and heart.
#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterEvents.h"
#include "game/fighter/FighterMath.h"
#include "game/tuning/MatchTuning.h"
#include "game/match/Hud.h"

namespace game {
using engine::Color;
using engine::Time;
using engine::Vec2;
using engine::Vec3;

void Cat::gainScore(float enemySize, bool punchScore, bool killScore, bool canShowGainedScore, float enemyBodyFactor) {
    const MatchTuning& tuning = Tuning();
    tempGainedScore = enemySize * 2.5f * enemyBodyFactor;
    const int gained = FighterMath::ScoreGain(enemySize, enemyBodyFactor);
    score += gained;
    int comboBonus = 0;
    bool newBestCombo = false;
    if (canShowGainedScore && IsPlayer() && bonusScoreText) {
        bonusScoreText->text = std::string("+").append(std::to_string(gained));
        RestartCoroutine(bonusTextRoutine_, bonusScoreTextAnim());
    }
    if (punchScore) {
        ++tempPunchCount;
        comboTimer = tuning.initialComboTimer;
        if (IsPlayer() && tempPunchCount > 1) {
            RestartCoroutine(comboRoutine_, ComboAnim());
            Hud::SetText(pController->combo, std::string("x").append(std::to_string(tempPunchCount)));
            if (tempPunchCount > pController->maxComboCount) {
                pController->maxComboCount = tempPunchCount;
                newBestCombo = true;
            }
            comboBonus = 10 * tempPunchCount;
            score += comboBonus;
        }
    }
    UpdateBody();
    Events().Publish(ScoreGained{this, gained + comboBonus, comboBonus, punchScore ? tempPunchCount : 0, score,
                                 newBestCombo, punchScore, killScore, IsPlayer()});
}

engine::Task Cat::bonusScoreTextAnim() {
    if (!bonusScoreText) co_return;
    engine::SceneObject& text = bonusScoreText->Object();
    tempBonusTextPos = text.LocalPosition();
    tempBonusTextPos.y = 1;
    text.SetLocalPosition(tempBonusTextPos);
    tempBonusTextColor = bonusScoreText->color.WithAlpha(1);
    bonusScoreText->color = tempBonusTextColor;
    bonusScoreText->visible = true;
    while (tempBonusTextColor.a > 0) {
        tempBonusTextColor.a -= 0.008f;
        tempBonusTextPos.y += 0.04f;
        bonusScoreText->color = tempBonusTextColor;
        text.SetLocalPosition(tempBonusTextPos);
        co_await engine::NextFrame();
    }
    bonusScoreText->visible = false;
    bonusScoreText->color = tempBonusTextColor.WithAlpha(0);
    tempBonusTextPos.y = 0;
    text.SetLocalPosition(tempBonusTextPos);
}

engine::Task Cat::ComboAnim() {
    const MatchTuning& tuning = Tuning();
    if (!pController) co_return;
    engine::SceneObject* comboLabel = pController->combo;
    engine::SceneObject* comboFixed = pController->comboText;
    engine::SceneObject* rect = pController->comboRect ? pController->comboRect : comboLabel;
    engine::SceneObject* textRect = pController->comboTextRect ? pController->comboTextRect : comboFixed;
    tempComboColor = Hud::GetColor(comboLabel);
    comboSequence.Kill();
    if (Hud::Shown(comboLabel)) {
        tempComboColor.a = 1;
        Hud::SetAlpha(comboLabel, 1);
        Hud::SetAlpha(comboFixed, 1);
        tempComboSize = Hud::Size(rect);
        tempComboSize.y = std::min(tempComboSize.y * 1.15f, tuning.maxComboHeight);
        tempComboTextSize = Hud::Size(textRect);
        tempComboMidSize = {tempComboSize.x, tempComboSize.y + 30};
        tempComboTextMidSize = {tempComboTextSize.x, tempComboTextSize.y + 30};
        const float t = tuning.comboTextShakeTime;
        comboSequence = engine::Tweens::CreateSequence();
        comboSequence.Append(Hud::ShakeAnchored(rect, t, 30, 15))
            .Join(Hud::ShakeAnchored(textRect, t, 40, 20))
            .Join(Hud::SizeTo(rect, tempComboMidSize, t * 0.5f))
            .Join(Hud::SizeTo(textRect, tempComboTextMidSize, t * 0.5f))
            .Append(Hud::SizeTo(rect, tempComboSize, t * 0.5f))
            .Join(Hud::SizeTo(textRect, tempComboTextSize, t * 0.5f));
    } else {
        Hud::SetAlpha(comboLabel, 0);
        Hud::SetAlpha(comboFixed, 0);
        Hud::SetShown(comboLabel, true);
        Hud::SetShown(comboFixed, true);
        Vec2 size = Hud::Size(rect);
        Vec2 textSize = Hud::Size(textRect);
        Hud::SetSize(rect, {size.x, tuning.maxComboHeight});
        Hud::SetSize(textRect, {textSize.x, tuning.maxComboHeight});
        tempComboColor.a = 1;
        tempComboSize = {size.x, tuning.minComboHeight};
        tempComboTextSize = {textSize.x, tuning.minComboHeight};
        const float t = tuning.comboTextFadeInTime;
        comboSequence = engine::Tweens::CreateSequence();
        comboSequence.Append(Hud::FadeTo(comboLabel, 1, t))
            .Join(Hud::FadeTo(comboFixed, 1, t))
            .Join(Hud::SizeTo(rect, tempComboSize, t))
            .Join(Hud::SizeTo(textRect, tempComboTextSize, t));
    }
    while (comboSequence.IsPlaying()) co_await engine::NextFrame();
    while (comboTimer > 0) {
        const float alpha = comboTimer / tuning.initialComboTimer;
        Hud::SetAlpha(comboLabel, alpha);
        Hud::SetAlpha(comboFixed, alpha);
        co_await engine::NextFrame();
    }
    Hud::SetShown(comboLabel, false);
    Hud::SetShown(comboFixed, false);
}

void Cat::LevelStep() {
    const MatchTuning& tuning = Tuning();
    if (tuning.levels.empty()) return;
    const float slot = Slot();
    const int n = static_cast<int>(tuning.levels.size());
    if (score < maxLevelScore || currentLevel > n) {
        for (int i = currentLevel - 1; i <= n - 1; ++i) {
            int sum = 0;
            for (int k = 0; k <= i; ++k) sum += tuning.levels[static_cast<size_t>(k)].limitScore;
            tempLevelScore = sum;
            const int limit = tuning.levels[static_cast<size_t>(i)].limitScore;
            if (score <= sum) {
                thisLevelScore = sum - limit;
                if (IsPlayer() && limit != 0)
                    SetLevelBarFill(static_cast<float>(i == 0 ? score : score - thisLevelScore) / static_cast<float>(limit));
                return;
            }
            LevelUp(slot);
            if (IsPlayer()) {
                StartCoroutine(HeartAnim());
                SetLevelLabel(PlayerController::LevelLabel(currentLevel));
            }
            thisLevelScore = sum - limit;
        }
        return;
    }
    LevelUp(slot);
    if (IsPlayer()) {
        SetLevelBarFill(0);
        SetLevelLabel("满级");
    }
    thisLevelScore = maxLevelScore - tuning.levels.back().limitScore;
}

void Cat::LevelUp(float slot) {
    ++currentLevel;
    maxHealth += slot;
    health += slot;
    UpdateHealth();
    const MatchTuning& tuning = Tuning();
    const bool finalLevel = currentLevel > static_cast<int>(tuning.levels.size());
    Events().Publish(LeveledUp{this, currentLevel, finalLevel, IsPlayer()});
}

void Cat::SetLevelBarFill(float fill) {
    if (pController) Hud::SetFill(pController->levelBar, fill);
}

void Cat::SetLevelLabel(const std::string& text) {
    if (pController) Hud::SetText(pController->levelText, text);
}

engine::Task Cat::HeartAnim() {
    co_await engine::WaitSeconds{0.1f};
    engine::SceneObject* heart = Context().playerHeartIcon;
    if (!heart) co_return;
    heart->SetActive(true);
    const float canvasHeight = Hud::Size(Context().canvas).y;
    const Vec2 grown = heartIconDefaultSize * 1.2f;
    engine::Sequence s = engine::Tweens::CreateSequence();
    s.Append(Hud::MoveAnchored(heart, {0, -0.5f * canvasHeight}, 1))
        .Join(Hud::SizeTo(heart, grown, 1))
        .OnComplete([this, heart] {
            heart->SetActive(false);
            if (engine::SceneObject* home = Context().levelBarHeart)
                Hud::SetAnchoredPosition(heart, Hud::AnchoredPosition(home));
            Hud::SetSize(heart, heartIconDefaultSize);
        });
    s.SetTarget(*heart);
}

}  // namespace game
