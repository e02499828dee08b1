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

engine::Task Cat::ComboAnim() {
    const MatchTuning& tuning = Tuning();
    if (!pController) co_return;
    engine::SceneObject* comboLabel = pController->combo;
    engine::SceneObject* comboFixed = pController->comboText;
    engine::SceneObject* rect = pController->comboRect ? pController->comboRect : comboLabel;
    engine::SceneObject* textRect = pController->comboTextRect ? pController->comboTextRect : comboFixed;
    textRun.tempComboColor = Hud::GetColor(comboLabel);
    textRun.comboSequence.Kill();
    if (Hud::Shown(comboLabel)) {
        textRun.tempComboColor.a = 1;
        Hud::SetAlpha(comboLabel, 1);
        Hud::SetAlpha(comboFixed, 1);
        textRun.tempComboSize = Hud::Size(rect);
        textRun.tempComboSize.y = std::min(textRun.tempComboSize.y * 1.15f, tuning.maxComboHeight);
        textRun.tempComboTextSize = Hud::Size(textRect);
        textRun.tempComboMidSize = {textRun.tempComboSize.x, textRun.tempComboSize.y + 30};
        textRun.tempComboTextMidSize = {textRun.tempComboTextSize.x, textRun.tempComboTextSize.y + 30};
        const float t = tuning.comboTextShakeTime;
        textRun.comboSequence = engine::Tweens::CreateSequence();
        textRun.comboSequence.Append(Hud::ShakeAnchored(rect, t, 30, 15))
            .Join(Hud::ShakeAnchored(textRect, t, 40, 20))
            .Join(Hud::SizeTo(rect, textRun.tempComboMidSize, t * 0.5f))
            .Join(Hud::SizeTo(textRect, textRun.tempComboTextMidSize, t * 0.5f))
            .Append(Hud::SizeTo(rect, textRun.tempComboSize, t * 0.5f))
            .Join(Hud::SizeTo(textRect, textRun.tempComboTextSize, t * 0.5f));
    } else {
        Hud::SetAlpha(comboLabel, 0);
        Hud::SetAlpha(comboFixed, 0);
        Hud::SetShown(comboLabel, true);
        Hud::SetShown(comboFixed, true);
        Vec2 size = Hud::Size(rect);
        Vec2 textSize = Hud::Size(textRect);
        Hud::SetSize(rect, {size.x, tuning.maxComboHeight});
        Hud::SetSize(textRect, {textSize.x, tuning.maxComboHeight});
        textRun.tempComboColor.a = 1;
        textRun.tempComboSize = {size.x, tuning.minComboHeight};
        textRun.tempComboTextSize = {textSize.x, tuning.minComboHeight};
        const float t = tuning.comboTextFadeInTime;
        textRun.comboSequence = engine::Tweens::CreateSequence();
        textRun.comboSequence.Append(Hud::FadeTo(comboLabel, 1, t))
            .Join(Hud::FadeTo(comboFixed, 1, t))
            .Join(Hud::SizeTo(rect, textRun.tempComboSize, t))
            .Join(Hud::SizeTo(textRect, textRun.tempComboTextSize, t));
    }
    while (textRun.comboSequence.IsPlaying()) co_await engine::NextFrame();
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
