/*
 * Plays the fighter by queuing touch events. OnUpdate asks Decide for a heading and for punch or
 * ultimate wishes once per decision period, then Steer turns the heading into a joystick drag each
 * frame, and Tap presses a button when the wish, the cooldown and the fighter's own state allow
 * it. `stickDown_` records whether the joystick finger is down, so that each press is matched by
 * one release.
 */
#include "game/control/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/skins/SkinController.h"

namespace game {
using engine::Input;
using engine::PointerEvent;
using engine::Vec2;

namespace {
constexpr float kFightRange = 7;
constexpr float kWallMargin = 4;
}  // namespace

void Autopilot::OnCreate() { cat_ = GetComponent<Cat>(); }

// Lifts the finger, or the joystick would stay held after the pilot stops.
void Autopilot::OnDisable() {
    if (stickDown_) Input::QueuePointer({PointerEvent::Type::Up, kStickFinger, stickBase_});
    stickDown_ = false;
}

Vec2 Autopilot::ScreenCentre(const engine::SceneObject& object) const {
    auto* rect = object.GetComponent<engine::ui::RectTransform>();
    if (!rect) return {};
    Vec2 c = rect->CanvasRect().Center();
    // Canvas y grows upwards and pointer y downwards: at a design height of 1000, a centre at 200
    // becomes 800.
    return {c.x, static_cast<float>(engine::Screen::DesignHeight()) - c.y};
}

void Autopilot::OnUpdate() {
    if (!cat_ || cat_->vitals.isDead) {
        // A zero heading releases the stick, so a dead fighter is not steered.
        Steer({});
        return;
    }
    decisionTimer_ -= engine::Time::Delta();
    punchTimer_ -= engine::Time::Delta();
    if (decisionTimer_ <= 0) {
        decisionTimer_ = decisionPeriod;
        heading_ = Decide(*cat_);
    }
    Steer(heading_);
    // At most one button is tapped per frame, the ultimate first. Its wish ends with the tap,
    // while the punch wish holds until the next decision and is paced by `punchTimer_`.
    if (wantUltimate_ && cat_->skillState.canUseUltimate) {
        Tap(ultimateButton);
        wantUltimate_ = false;
    } else if (wantPunch_ && punchTimer_ <= 0 && cat_->punch.canAttack) {
        Tap(attackButton);
        punchTimer_ = punchPeriod;
    }
}

Vec2 Autopilot::Decide(const Cat& me) {
    wantPunch_ = false;
    const Vec2 own = me.Position().xy();
    Cat* rival = me.nearestCat;
    if (rival && (rival->vitals.isDead || !rival->Object().ActiveInHierarchy())) rival = nullptr;
    if (rival) {
        Vec2 to = rival->Position().xy() - own;
        float d = to.Length();
        // For two fighters of size 1 the reach is 1.9: it punches below 2.5, wants most ultimates
        // below 3.9 and circles below 1.14.
        float reach = 1.4f * me.vitals.bodySize + 0.5f * rival->vitals.bodySize;
        bool hurt = me.vitals.health < me.vitals.maxHealth * 0.34f;
        bool stronger =
            me.vitals.bodySize >= rival->vitals.bodySize * 0.85f || me.vitals.health >= rival->vitals.health;
        if (d < kFightRange) {
            // Flees only when under 34% health and also both clearly smaller and less healthy than
            // the rival; otherwise even a hurt fighter keeps fighting.
            if (hurt && !stronger) return AwayFromWalls(me, (-to).Normalized());
            wantPunch_ = d < reach + 0.6f;
            SkillType skill = me.equippedSkin ? me.equippedSkin->skillType : SkillType::SPEED;
            // The healing skill waits for health below 60% instead of for a close rival. A fighter
            // without a skin is treated as having SPEED.
            wantUltimate_ = skill == SkillType::HEALTH ? me.vitals.health < me.vitals.maxHealth * 0.6f : d < reach + 2;
            Vec2 aim = to.Normalized();
            if (d < reach * 0.6f) aim = aim.Rotated(60);  // circle a rival that is too close
            return AwayFromWalls(me, aim);
        }
    }
    Vec2 piece = me.nearestPiece.xy() - own;
    // Ignores a piece within 0.1 units, where the direction means little, and those 25 or more
    // away.
    if (piece.SqrLength() > 0.01f && piece.Length() < 25) return AwayFromWalls(me, piece.Normalized());
    // The wander direction changes only on some decisions, so the path does not jitter.
    if (engine::Random::PlayerRange(0, 10) < 2)
        wander_ = Vec2{engine::Random::PlayerRange(-1.0f, 1.0f), engine::Random::PlayerRange(-1.0f, 1.0f)}.Normalized();
    return AwayFromWalls(me, wander_);
}

Vec2 Autopilot::AwayFromWalls(const Cat& me, Vec2 heading) const {
    GameManager* gm = GameManager::Instance;
    if (!gm) return heading;
    Vec2 p = me.Position().xy();
    Vec2 push{};
    if (p.x < gm->tuning.min_x_position + kWallMargin) push.x += 1;
    if (p.x > gm->tuning.max_x_position - kWallMargin) push.x -= 1;
    if (p.y < gm->tuning.min_y_position + kWallMargin) push.y += 1;
    if (p.y > gm->tuning.max_y_position - kWallMargin) push.y -= 1;
    if (push == Vec2{}) return heading;
    // A push of 1.5 outweighs the unit heading: moving right (1, 0) at the right wall gives -0.5,
    // which normalizes to (-1, 0).
    return (heading + push * 1.5f).Normalized();
}

void Autopilot::Steer(Vec2 heading) {
    if (!joystickZone) return;
    if (heading == Vec2{}) {
        if (stickDown_) Input::QueuePointer({PointerEvent::Type::Up, kStickFinger, stickBase_});
        stickDown_ = false;
        return;
    }
    if (!stickDown_) {
        // The base is fixed at the press, 250 pixels below the zone's centre, and later moves are
        // measured from it.
        stickBase_ = ScreenCentre(*joystickZone) + Vec2{0, 250};
        Input::QueuePointer({PointerEvent::Type::Down, kStickFinger, stickBase_});
        stickDown_ = true;
    }
    // Screen y points down.
    Vec2 finger = stickBase_ + Vec2{heading.x, -heading.y} * stickRadius;
    Input::QueuePointer({PointerEvent::Type::Move, kStickFinger, finger});
}

// Uses its own finger, so the joystick drag continues during a tap.
void Autopilot::Tap(engine::SceneObject* button) {
    if (!button) return;
    Vec2 at = ScreenCentre(*button);
    Input::QueuePointer({PointerEvent::Type::Down, kButtonFinger, at});
    Input::QueuePointer({PointerEvent::Type::Up, kButtonFinger, at});
}

}  // namespace game
