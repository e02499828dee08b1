#include "game/control/PlayerController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterMath.h"
#include "game/fighter/LoopAnimator.h"
#include "game/match/GameManager.h"
#include "game/match/Hud.h"
#include "game/skins/SkinController.h"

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

void PlayerController::OnCreate() {
    rb2D = GetComponent<engine::RigidBody2D>();
    if (!playerCat) playerCat = GetComponent<Cat>();
    if (!Claim(this)) return;
    if (deadText) deadText->sortingOrder = 10;
}

void PlayerController::OnDestroy() { Release(this); }

void PlayerController::OnEnable() {
    if (deadText) deadText->visible = false;
    horizontalMovement = verticalMovement = 0;
    lastDirection = arrowDirection = {0, -1};
    cross = {};
    velocity = {};
    angle = 0;
    SetComboLabelsShown(false);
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

void PlayerController::RestartGlowTween() {
    ultimateGlowTween.Kill();
    Hud::SetAlpha(ultimateButtonGlowImage, 0);
    ultimateGlowTween = Hud::FadeTo(ultimateButtonGlowImage, 1, kGlowFadeSeconds);
    ultimateGlowTween.SetLoops(-1, engine::LoopType::Yoyo);
}

void PlayerController::MovementInput() {
    Cat& cat = *playerCat;
    horizontalMovement = Input::GetAxisRaw("Horizontal");
    verticalMovement = Input::GetAxisRaw("Vertical");
    const Vec2 stick{horizontalMovement, verticalMovement};
    if (cat.isRaging)
        direction = Vec2::Lerp(direction, stick, rotateSpeed * Time::Delta());
    else
        direction = stick;
    direction = direction.Normalized();
    if (direction != Vec2{}) arrowDirection = direction;
    if (cat.isInDashUltimate || cat.isInDoublePunchUltimate || cat.isPlayingGroundAttack) direction = {};
    const float speed = cat.isSpinning ? cat.spinMovementSpeed : cat.movementSpeed;
    if ((!cat.isAttacking && !cat.isInDashUltimate) || cat.isRaging) {
        if (direction != Vec2{}) lastDirection = direction;
        velocity = direction * speed;
    } else {
        velocity = direction == Vec2{} ? Vec2{} : lastDirection * speed;
    }
}

void PlayerController::OnUpdate() {
    if (!playerCat || playerCat->isDead) return;
    if (GameManager* gm = GameManager::Instance) gm->playerDieTime += Time::Delta();
    MovementInput();
    UpdateHeading();
    playerCat->steering.Steer(direction, lastDirection, velocity);
    UpdateFistSwing();
    UpdateUltimateButton();
    HandleActions();
}

void PlayerController::UpdateHeading() {
    Cat& cat = *playerCat;
    angle = FighterMath::SignedAngleFromRight(lastDirection) + 270;
    angleArrow = FighterMath::SignedAngleFromRight(arrowDirection) + 90;
    if (!cat.isSpinning && !cat.isInDashUltimate && !cat.isPlayingGroundAttack && cat.body) cat.body->SetRotation(angle);
    if (arrowParent) arrowParent->SetRotation(angleArrow);
}

void PlayerController::UpdateFistSwing() {
    Cat& cat = *playerCat;
    if (cat.isSpinning) return;
    LoopAnimator* left = cat.leftHandAnimator;
    LoopAnimator* right = cat.rightHandAnimator;
    if (direction == Vec2{} || cat.isPlayingPushEffect || cat.isAttacking) {
        if (left) left->SetEnabled(false);
        if (right) right->SetEnabled(false);
    } else if (cat.canAttack && left && !left->Enabled()) {
        left->SetEnabled(true);
        if (right) right->SetEnabled(true);
    }
}

void PlayerController::UpdateUltimateButton() {
    Cat& cat = *playerCat;
    Hud::SetFill(ultimateCooldownImage, cat.ultimateValue);
    if (Hud::GetFill(ultimateCooldownImage) != 1) {
        Hud::SetColor(ultimateButtonImage, kGreyButton);
        if (ultimateGlowTween.IsPlaying()) {
            ultimateGlowTween.Kill();
            Hud::SetAlpha(ultimateButtonGlowImage, 0);
        }
        return;
    }
    if (!cat.equippedSkin || cat.equippedSkin->skillType != SkillType::HEALTH)
        Hud::SetColor(ultimateButtonImage, Color::White());
    if (!ultimateGlowTween.IsPlaying()) RestartGlowTween();
}

void PlayerController::HandleActions() {
    if (Input::GetButtonDown("Attack")) playerCat->Attack();
    if (Input::GetButtonDown("Ultimate")) playerCat->Ultimate();
}

void PlayerController::getPreviousLevel(int score, float bodySize, float maxHealth, int currentLevel) {
    Cat& cat = *playerCat;
    cat.score = score;
    cat.bodySize = bodySize;
    cat.maxHealth = maxHealth;
    cat.health = maxHealth;
    cat.currentLevel = currentLevel;
    Hud::SetText(levelText, LevelLabel(currentLevel));
    cat.UpdateBody();
    cat.UpdateHealth();
}

}  // namespace game
