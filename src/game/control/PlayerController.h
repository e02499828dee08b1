#pragma once
// The player's input: turns the on-screen joystick (the "Horizontal" and "Vertical" axes) into the
// player fighter's heading and velocity, passes the attack and ultimate actions to the fighter, and keeps
// the in-match controls in step with it (direction arrow, fist swing, ultimate button fill and glow,
// combo labels, level bar and label, the killer's name) by listening to the fighter's events.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/EventBus.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class RigidBody2D;
class SceneObject;
class TextMesh;
}  // namespace engine

namespace game {

class Cat;

class PlayerController : public engine::Component, public engine::SceneSingleton<PlayerController> {
public:
    static constinit inline PlayerController*& Instance = engine::SceneSingleton<PlayerController>::instance_;

    // Links.
    engine::SceneObject* gameCamera = nullptr;  // the camera object (shaken on hits, zoomed by the match)
    Cat* playerCat = nullptr;
    engine::RigidBody2D* rb2D = nullptr;
    engine::SceneObject* arrowParent = nullptr;
    engine::TextMesh* deadText = nullptr;

    // In-match UI (scene objects carrying the UI components).
    engine::SceneObject* ultimateButton = nullptr;
    engine::SceneObject* ultimateButtonImage = nullptr;
    engine::SceneObject* ultimateButtonGlowImage = nullptr;
    engine::SceneObject* ultimateCooldownImage = nullptr;
    engine::SceneObject* levelBar = nullptr;
    engine::SceneObject* combo = nullptr;
    engine::SceneObject* comboText = nullptr;
    engine::SceneObject* levelText = nullptr;
    engine::SceneObject* comboRect = nullptr;
    engine::SceneObject* comboTextRect = nullptr;

    // Zoom tuning read by the match controller.
    float minZoomValue = 0;
    float initialZoomFactor = 0;

    // Steering state.
    float horizontalMovement = 0, verticalMovement = 0;
    engine::Vec2 direction{}, lastDirection{0, -1}, arrowDirection{0, -1}, velocity{};
    float angle = 0, angleArrow = 0;
    engine::Vec3 cross{}, crossArrow{};
    float rotateSpeed = 5;

    int maxComboCount = 0;
    bool isStartingFromRevive = false;
    engine::Tween ultimateGlowTween;
    engine::Color tempColor = engine::Color::White();

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Restores the fighter after a revive: score, size, health and level, then its display.
    void getPreviousLevel(int score, float bodySize, float maxHealth, int currentLevel);
    // Reads the axes into direction and velocity (run first in every frame).
    void MovementInput();
    // The level label text for a level ("等级 N").
    static std::string LevelLabel(int level);
    // The combo label's entrance (fade in, or a shake while it shows), then its fade with the combo
    // timer of the fighter.
    engine::Task ComboAnim();

private:
    void ListenToFighter();
    void ShowCombo(int comboCount);
    void WakeHealthButton();
    void UpdateHeading();
    void UpdateFistSwing();
    void UpdateUltimateButton();
    void HandleActions();
    void RestartGlowTween();
    void SetComboLabelsShown(bool shown);

    // The combo label's running animation.
    struct ComboRun {
        engine::Color tempComboColor = engine::Color::White();
        engine::Vec2 tempComboSize{}, tempComboTextSize{}, tempComboMidSize{}, tempComboTextMidSize{};
        engine::Sequence comboSequence;
    } comboRun_;
    engine::Coroutine comboRoutine_;
    std::vector<engine::Subscription> fighterEvents_;
};

}  // namespace game
