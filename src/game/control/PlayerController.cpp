/*
 * Each frame the input axes become a heading and a velocity, which go to the fighter's steering
 * and then to the arrow, the fist swing and the ultimate button. OnUpdate reads the input first,
 * because the later steps use the vectors it writes. Everything that happens to the fighter
 * between frames arrives as scene events, filtered to this controller's own fighter, and changes
 * the labels, the level bar and the health button. The combo label runs as a coroutine whose tween
 * sequence is kept in a member, so that a restarted run can stop the one before it.
 */
#include "game/control/PlayerController.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "game/control/PlayerEvents.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterEvents.h"
#include "game/fighter/FighterMath.h"
#include "game/fighter/LoopAnimator.h"
#include "game/match/GameManager.h"
#include "game/skins/SkinController.h"
#include "game/tuning/MatchTuning.h"
#include "game/ui/Hud.h"

namespace game {
using engine::Color;
using engine::Input;
using engine::Time;
using engine::Vec2;

namespace {
constexpr Color kGreyButton{0.5f, 0.5f, 0.5f, 1};
constexpr float kGlowFadeSeconds = 0.8f;
}  // namespace

std::string PlayerController::LevelLabel(int level) { return std::string("等级 ").append(std::to_string(level)); }

// The fighter's events are subscribed before the singleton claim, so an instance that fails the
// claim still follows its own fighter. A linked playerCat wins over a Cat on the same object.
void PlayerController::OnCreate() {
    rb2D = GetComponent<engine::RigidBody2D>();
    if (!playerCat) playerCat = GetComponent<Cat>();
    ListenToFighter();
    if (!Claim(this)) return;
    if (deadText) deadText->sortingOrder = 10;
}

void PlayerController::OnDestroy() {
    // The handlers capture this, so their subscriptions are dropped before the instance is
    // released.
    fighterEvents_.clear();
    Release(this);
}

void PlayerController::ListenToFighter() {
    engine::EventBus& bus = GetScene().Events();
    // The fighter is compared when the event arrives, so a playerCat linked later is followed too.
    // A null fighter never matches, even while playerCat is null.
    auto mine = [this](const Cat* fighter) { return fighter && fighter == playerCat; };
    fighterEvents_.push_back(bus.Subscribe<ComboCounted>([this, mine](const ComboCounted& e) {
        if (mine(e.fighter)) ShowCombo(e.comboCount);
    }));
    fighterEvents_.push_back(bus.Subscribe<LevelBarChanged>([this, mine](const LevelBarChanged& e) {
        if (mine(e.fighter)) Hud::SetFill(levelBar, e.fill);
    }));
    fighterEvents_.push_back(bus.Subscribe<LevelLabelChanged>([this, mine](const LevelLabelChanged& e) {
        if (mine(e.fighter)) Hud::SetText(levelText, e.fullLevel ? std::string("满级") : LevelLabel(e.level));
    }));
    fighterEvents_.push_back(bus.Subscribe<BodyRefreshed>([this, mine](const BodyRefreshed& e) {
        if (mine(e.fighter) && arrowParent) arrowParent->SetLocalScale(e.bodySize);
    }));
    fighterEvents_.push_back(bus.Subscribe<HealthRegenerating>([this, mine](const HealthRegenerating& e) {
        if (mine(e.fighter)) WakeHealthButton();
    }));
    fighterEvents_.push_back(bus.Subscribe<DeathSequenceStarted>([this, mine](const DeathSequenceStarted& e) {
        if (!mine(e.fighter) || !deadText) return;
        deadText->text = Cat::KilledByText(e.killerName);
        deadText->visible = true;
    }));
}

void PlayerController::ShowCombo(int comboCount) {
    RestartCoroutine(comboRoutine_, ComboAnim());
    Hud::SetText(combo, std::string("x").append(std::to_string(comboCount)));
    // Only a strictly higher count is announced: with a best of 5, another 5 publishes nothing and
    // 6 does.
    if (comboCount > maxComboCount) {
        maxComboCount = comboCount;
        GetScene().Events().Publish(BestComboBeaten{comboCount});
    }
}

// A health skill's button wakes up as soon as health is missing.
void PlayerController::WakeHealthButton() {
    Cat& cat = *playerCat;
    // Regeneration can be reported repeatedly; once the button is interactable the colours are
    // left alone.
    if (!cat.equippedSkin || cat.equippedSkin->skillType != SkillType::HEALTH || Hud::Interactable(ultimateButton))
        return;
    Hud::SetInteractable(ultimateButton, true);
    Hud::SetColor(ultimateButtonImage, Color::White());
    Hud::SetColor(ultimateCooldownImage, cat.catColor);
}

// Puts the controls back to a fresh start each time the object is enabled. maxComboCount is not
// touched, so the best combo outlives a disable and enable.
void PlayerController::OnEnable() {
    if (deadText) deadText->visible = false;
    horizontalMovement = verticalMovement = 0;
    lastDirection = arrowDirection = {0, -1};
    cross = {};
    velocity = {};
    angle = 0;
    comboRun_.comboSequence.Kill();
    SetComboLabelsShown(false);
    if (playerCat) {
        // The fighter was reset just before (it is enabled first): show its size and colours.
        playerCat->steering.Reset(direction, lastDirection, velocity);
        if (arrowParent) arrowParent->SetLocalScale(playerCat->vitals.bodySize);
        Hud::SetColor(ultimateCooldownImage, playerCat->catColor);
        Hud::SetColor(ultimateButtonGlowImage, playerCat->glowColor);
    }
    // getPreviousLevel has to run after this, or the restored level label would be overwritten
    // with level 1.
    Hud::SetText(levelText, LevelLabel(1));
    Hud::SetFill(levelBar, 0);
    if (playerCat && playerCat->equippedSkin) {
        Hud::SetSprite(ultimateButtonImage, playerCat->equippedSkin->skillIcon);
        Hud::SetSprite(ultimateButtonGlowImage, playerCat->equippedSkin->skillGlowIcon);
    }
    RestartGlowTween();
    if (GameManager* gm = GameManager::Instance) Hud::SetText(gm->playerboardComboText, "0");
}

void PlayerController::SetComboLabelsShown(bool shown) {
    Hud::SetShown(combo, shown);
    Hud::SetShown(comboText, shown);
}

// The old tween is killed first so that two never drive the same alpha. The glow starts invisible
// and swings back and forth, 0.8 s each way, so a full cycle takes 1.6 s.
void PlayerController::RestartGlowTween() {
    ultimateGlowTween.Kill();
    Hud::SetAlpha(ultimateButtonGlowImage, 0);
    ultimateGlowTween = Hud::FadeTo(ultimateButtonGlowImage, 1, kGlowFadeSeconds);
    ultimateGlowTween.SetLoops(-1, engine::LoopType::Yoyo);
}

// Whether the label is already shown picks the entrance: a visible label shakes and grows, a
// hidden one fades in. After that the alpha follows the fighter's combo timer until it runs out
// and both labels are hidden. ShowCombo restarts this on each counted hit, so a run may be cut off
// at any wait.
engine::Task PlayerController::ComboAnim() {
    if (!playerCat) co_return;
    const Cat& cat = *playerCat;
    const MatchTuning& tuning = cat.Tuning();
    engine::SceneObject* comboLabel = combo;
    engine::SceneObject* comboFixed = comboText;
    engine::SceneObject* rect = comboRect ? comboRect : comboLabel;
    engine::SceneObject* textRect = comboTextRect ? comboTextRect : comboFixed;
    ComboRun& run = comboRun_;
    run.tempComboColor = Hud::GetColor(comboLabel);
    // A run that was cut off leaves its sequence in comboRun_; without the kill it would go on
    // resizing the labels against the new one.
    run.comboSequence.Kill();
    if (Hud::Shown(comboLabel)) {
        run.tempComboColor.a = 1;
        Hud::SetAlpha(comboLabel, 1);
        Hud::SetAlpha(comboFixed, 1);
        run.tempComboSize = Hud::Size(rect);
        // Each further hit adds 15% to the current height up to the limit. With a limit of 120, a
        // height of 100 becomes 115, and the next hit gives 120 instead of 132.25.
        run.tempComboSize.y = std::min(run.tempComboSize.y * 1.15f, tuning.maxComboHeight);
        run.tempComboTextSize = Hud::Size(textRect);
        // The label overshoots its target by 30 and then settles: a target height of 115 goes to
        // 145 and back to 115.
        run.tempComboMidSize = {run.tempComboSize.x, run.tempComboSize.y + 30};
        run.tempComboTextMidSize = {run.tempComboTextSize.x, run.tempComboTextSize.y + 30};
        const float t = tuning.comboTextShakeTime;
        run.comboSequence = engine::Tweens::CreateSequence();
        run.comboSequence.Append(Hud::ShakeAnchored(rect, t, 30, 15))
            .Join(Hud::ShakeAnchored(textRect, t, 40, 20))
            .Join(Hud::SizeTo(rect, run.tempComboMidSize, t * 0.5f))
            .Join(Hud::SizeTo(textRect, run.tempComboTextMidSize, t * 0.5f))
            .Append(Hud::SizeTo(rect, run.tempComboSize, t * 0.5f))
            .Join(Hud::SizeTo(textRect, run.tempComboTextSize, t * 0.5f));
    } else {
        // Alpha goes to zero before the labels are shown, so they don't flash up at their old
        // opacity.
        Hud::SetAlpha(comboLabel, 0);
        Hud::SetAlpha(comboFixed, 0);
        Hud::SetShown(comboLabel, true);
        Hud::SetShown(comboFixed, true);
        Vec2 size = Hud::Size(rect);
        Vec2 textSize = Hud::Size(textRect);
        // The entrance starts at the maximum height and shrinks to the minimum while fading in,
        // which leaves later hits room to grow.
        Hud::SetSize(rect, {size.x, tuning.maxComboHeight});
        Hud::SetSize(textRect, {textSize.x, tuning.maxComboHeight});
        run.tempComboColor.a = 1;
        run.tempComboSize = {size.x, tuning.minComboHeight};
        run.tempComboTextSize = {textSize.x, tuning.minComboHeight};
        const float t = tuning.comboTextFadeInTime;
        run.comboSequence = engine::Tweens::CreateSequence();
        run.comboSequence.Append(Hud::FadeTo(comboLabel, 1, t))
            .Join(Hud::FadeTo(comboFixed, 1, t))
            .Join(Hud::SizeTo(rect, run.tempComboSize, t))
            .Join(Hud::SizeTo(textRect, run.tempComboTextSize, t));
    }
    while (run.comboSequence.IsPlaying()) co_await engine::NextFrame();
    // The share of time left is the opacity: 1.5 s left of 3 s gives 0.5. If the timer ran out
    // during the entrance, the loop is skipped and the labels are hidden at once.
    while (cat.progress.comboTimer > 0) {
        const float alpha = cat.progress.comboTimer / tuning.initialComboTimer;
        Hud::SetAlpha(comboLabel, alpha);
        Hud::SetAlpha(comboFixed, alpha);
        co_await engine::NextFrame();
    }
    SetComboLabelsShown(false);
}

void PlayerController::MovementInput() {
    Cat& cat = *playerCat;
    horizontalMovement = Input::GetAxisRaw("Horizontal");
    verticalMovement = Input::GetAxisRaw("Vertical");
    const Vec2 stick{horizontalMovement, verticalMovement};
    // While raging, the heading only eases towards the stick: with rotateSpeed 5 and a frame of
    // 0.02 s it covers a tenth of the way.
    if (cat.skillState.isRaging)
        direction = Vec2::Lerp(direction, stick, rotateSpeed * Time::Delta());
    else
        direction = stick;
    // Only the stick's direction counts, not how far it is pushed: (0.3, 0.4) becomes (0.6, 0.8)
    // and moves at full speed.
    direction = direction.Normalized();
    // Taken before the ultimates clear direction below, so the arrow still follows the stick while
    // the fighter is held in place. It keeps its last value when the stick is released.
    if (direction != Vec2{}) arrowDirection = direction;
    if (cat.skillState.isInDashUltimate || cat.skillState.isInDoublePunchUltimate ||
        cat.skillState.isPlayingGroundAttack)
        direction = {};
    const float speed = cat.skillState.isSpinning ? cat.motion.spinMovementSpeed : cat.motion.movementSpeed;
    // During a punch lastDirection stays frozen unless the fighter is raging. The stick then only
    // decides whether to move, and the movement runs along the frozen heading.
    if ((!cat.punch.isAttacking && !cat.skillState.isInDashUltimate) || cat.skillState.isRaging) {
        if (direction != Vec2{}) lastDirection = direction;
        velocity = direction * speed;
    } else {
        velocity = direction == Vec2{} ? Vec2{} : lastDirection * speed;
    }
}

void PlayerController::OnUpdate() {
    if (!playerCat || playerCat->vitals.isDead) return;
    // Counts the time the fighter is alive, since the return above skips dead frames.
    if (GameManager* gm = GameManager::Instance) gm->playerDieTime += Time::Delta();
    MovementInput();
    UpdateHeading();
    playerCat->steering.Steer(direction, lastDirection, velocity);
    UpdateFistSwing();
    UpdateUltimateButton();
    // Actions come last, so what they change in the fighter reaches MovementInput only in the next
    // frame.
    HandleActions();
}

// The two offsets differ by 180, so for the same direction the body and the arrow are turned half
// a circle apart. The body keeps its rotation during a spin, a dash ultimate or a ground attack,
// while the arrow goes on turning.
void PlayerController::UpdateHeading() {
    Cat& cat = *playerCat;
    angle = FighterMath::SignedAngleFromRight(lastDirection) + 270;
    angleArrow = FighterMath::SignedAngleFromRight(arrowDirection) + 90;
    if (!cat.skillState.isSpinning && !cat.skillState.isInDashUltimate && !cat.skillState.isPlayingGroundAttack &&
        cat.body)
        cat.body->SetRotation(angle);
    if (arrowParent) arrowParent->SetRotation(angleArrow);
}

// The fists swing only while the fighter walks freely. The left animator stands for both: the
// right one is switched on only together with it. While the fighter moves but cannot attack, both
// stay as they are.
void PlayerController::UpdateFistSwing() {
    Cat& cat = *playerCat;
    if (cat.skillState.isSpinning) return;
    LoopAnimator* left = cat.punch.left.handAnimator;
    LoopAnimator* right = cat.punch.right.handAnimator;
    if (direction == Vec2{} || cat.vitals.isPlayingPushEffect || cat.punch.isAttacking) {
        if (left) left->SetEnabled(false);
        if (right) right->SetEnabled(false);
    } else if (cat.punch.canAttack && left && !left->Enabled()) {
        left->SetEnabled(true);
        if (right) right->SetEnabled(true);
    }
}

void PlayerController::UpdateUltimateButton() {
    Cat& cat = *playerCat;
    Hud::SetFill(ultimateCooldownImage, cat.skillState.ultimateValue);
    // Readiness is read back from the image, so a fill of 0.99 still greys the button and stops
    // the glow.
    if (Hud::GetFill(ultimateCooldownImage) != 1) {
        Hud::SetColor(ultimateButtonImage, kGreyButton);
        if (ultimateGlowTween.IsPlaying()) {
            ultimateGlowTween.Kill();
            Hud::SetAlpha(ultimateButtonGlowImage, 0);
        }
        return;
    }
    // A health skill's button is not whitened by a full charge; WakeHealthButton does that once
    // health regenerates.
    if (!cat.equippedSkin || cat.equippedSkin->skillType != SkillType::HEALTH)
        Hud::SetColor(ultimateButtonImage, Color::White());
    // Restarting a running tween would reset the alpha to zero every frame, and the glow would
    // never rise.
    if (!ultimateGlowTween.IsPlaying()) RestartGlowTween();
}

void PlayerController::HandleActions() {
    if (Input::GetButtonDown("Attack")) playerCat->Attack();
    if (Input::GetButtonDown("Ultimate")) playerCat->Ultimate();
}

// Health is filled to the restored maximum. The two updates at the end come after all values are
// written, because they refresh the fighter from them.
void PlayerController::getPreviousLevel(int score, float bodySize, float maxHealth, int currentLevel) {
    Cat& cat = *playerCat;
    cat.progress.score = score;
    cat.vitals.bodySize = bodySize;
    cat.vitals.maxHealth = maxHealth;
    cat.vitals.health = maxHealth;
    cat.progress.currentLevel = currentLevel;
    Hud::SetText(levelText, LevelLabel(currentLevel));
    cat.UpdateBody();
    cat.UpdateHealth();
}

}  // namespace game
