#pragma once
// Every tuning value of a match: arena bounds, fighter body and health, punch, combo text, the fighter
// level table, the ultimate skills, the palette, camera and back key. Loaded from assets/tuning.json;
// the match controller owns one (`GameManager::tuning`) and hands it to the fighters by reference.
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "game/tuning/Level.h"

namespace game {

// A tuning text that cannot be used: unreadable JSON, a missing value or a value of the wrong kind.
class TuningError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MatchTuning {
    // Arena bounds (world units).
    float min_x_position = 0, max_x_position = 0, min_y_position = 0, max_y_position = 0;

    // Fighter body and health.
    float minBodySize = 0, maxBodySize = 0;
    float catMovementSpeed = 0;
    float catMinHealth = 0, catMaxHealth = 0;
    int catStartHealthSlot = 0;
    int catTakeDamageSlot = 0;
    float rotationSpeedRatio = 0;
    float headTurnAngle = 0;
    float pushEffectConstant = 0;
    float changeColorTime = 0;
    float healthRegenIdlePointPerSecond = 0, healthRegenRunPointPerSecond = 0;

    // Punch (local positions of the fist bones).
    float punchAttackTime = 0, punchBreakTime = 0;
    engine::Vec3 leftHandPulloutLocalPosition, rightHandPulloutLocalPosition;
    engine::Vec3 leftHandStartAttackPosition, rightHandStartAttackPosition;
    engine::Vec3 punchLeftEndLocalPosition, punchRightEndLocalPosition;

    // Combo text.
    float initialComboTimer = 0, comboTextFadeInTime = 0;
    float minComboHeight = 0, maxComboHeight = 0;
    float comboTextShakeTime = 0;

    // Fighter levels.
    std::vector<Level> levels;

    // Ultimate skills: sprint, shield, spin, rage.
    float ultimateSpeedFactor = 0, ultimateSpeedTime = 0;
    float ultimateArmorTime = 0;
    float spinSpeed = 0, spinDuration = 0;
    float rageDuration = 0;
    // Dash.
    engine::Vec3 dashRightHandStartPosition, dashLeftHandStartPosition;
    engine::Vec3 dashHeadStartRotation;
    engine::Vec3 dashRightHandPreAttackPosition, dashRightHandLastPosition;
    float dashDistance = 0;
    float dashStartTime = 0, dashPreAttackTime = 0, dashAttackFirstPhaseTime = 0, dashAttackSecondPhaseTime = 0,
          dashFinishTime = 0;
    float dashAttackSecondPhaseEndFactor = 0;
    float dashRightHandColliderRadius = 0;
    engine::Vec2 dashRightHandColliderOffset;
    float dashCameraDamping = 0, dashCameraDampingReverseTime = 0;
    // Double punch.
    engine::Vec3 doublePunchRightHandStartPosition, doublePunchLeftHandStartPosition;
    engine::Vec3 doublePunchRightHandLastPosition, doublePunchLeftHandLastPosition;
    float doublePunchStartTime = 0, doublePunchAttackTime = 0, doublePunchFinishTime = 0;
    float doublePunchAttackSpeedStartFactor = 0;
    float doublePunchColliderRadius = 0;
    engine::Vec2 doublePunchColliderOffset;
    // Mega punch.
    float bigPunchScaleConstant = 0;
    engine::Vec3 bigPunchLeftStartPosition, bigPunchRightStartPosition;
    engine::Vec3 bigPunchLeftEndPosition, bigPunchRightEndPosition;
    float bigPunchAnimTime = 0;
    // Invisibility.
    float invisibleAnimTime = 0;
    // Ground attack.
    float groundAttackGrowScaleConstant = 0, groundAttackPunchGrowTime = 0;
    engine::Vec2 groundAttackLeftHandPos, groundAttackRightHandPos;
    // Shield body circle.
    float armorBodyColliderRadius = 1.33f;
    engine::Vec2 armorColliderOffsetValues{0, 0.17f};
    // Pieces that fill the meter of each skill.
    int pieceCountForSpeedUltimate = 0, pieceCountForHealthUltimate = 0, pieceCountForSpinUltimate = 0,
        pieceCountForRageUltimate = 0, pieceCountForDashUltimate = 0, pieceCountForDoublePunchUltimate = 0,
        pieceCountForArmorUltimate = 0, pieceCountForBigPunchUltimate = 0, pieceCountForInvisibleUltimate = 0,
        pieceCountForGroundAttackUltimate = 0;

    // Palette (pieces, default-skin colour, skin button).
    std::vector<engine::Color> colorList;

    // Camera.
    float cameraChangeTargetCooldown = 0;
    engine::Vec3 cameraFirstPosition;  // local position of the game camera after every player reset

    // Back key.
    float backButtonCooldown = 0;
    std::string closeToastText;

    // Skin-screen "new" marker and screenshot flash.
    std::string skinsNewIconPrefId = "build9";
    float flashSpeed = 4;

    // One tuning value: its name in the tuning file, where it lives, and whether the file may leave it out.
    struct Field {
        using Member = std::variant<float MatchTuning::*, int MatchTuning::*, engine::Vec2 MatchTuning::*,
                                    engine::Vec3 MatchTuning::*, std::string MatchTuning::*,
                                    std::vector<Level> MatchTuning::*, std::vector<engine::Color> MatchTuning::*>;
        const char* name;
        Member member;
        bool hasDefault = false;
    };
    static std::span<const Field> Fields();

    // Reads a tuning text (JSON object keyed by field name). Every value without a default must be
    // present; throws TuningError naming what is missing or malformed.
    // Every number must lie in its range (TuningRanges); `source` names the text in the messages, and broken
    // JSON is reported with its line and column.
    static MatchTuning FromJson(std::string_view text, const std::string& source = "tuning text");
    // The tuning resource "tuning" of the assets folder.
    static MatchTuning Load(std::string_view resourceName = "tuning");

    // The fighter body-size difference at which the push-back divisor reaches zero.
    static constexpr float kPushDivisorSizeLimit = 4.0f;
};

}  // namespace game
