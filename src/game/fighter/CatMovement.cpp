// The fighter's frame step: steering copy, run animation, health, speed, levelling, body size, combo.
#include <cstddef>

#include "engine/core/Prefetch.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/fighter/BoundsReach.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterEvents.h"
#include "game/fighter/FighterMath.h"
#include "game/fighter/LoopAnimator.h"
#include "game/tuning/MatchTuning.h"

namespace game {
using engine::Vec3;

void Cat::OnUpdate() {
    FetchTheNextFighter();
    if (vitals.isDead) return;
    const MatchTuning& tuning = Tuning();
    motion.direction = steering.direction;
    motion.lastDirection = steering.lastDirection;
    motion.velocity = steering.velocity;
    RunAnimationStep();
    HealthStep();
    motion.movementSpeed = FighterMath::MovementSpeed(motion.movementSpeedFactor, tuning.catMovementSpeed,
                                                      vitals.bodySize, tuning.minBodySize, tuning.maxBodySize);
    LevelStepIfProgressed();
    vitals.bodySize = FighterMath::BodySize(progress.currentLevel, progress.score, progress.thisLevelScore,
                                            tuning.levels, tuning.minBodySize, tuning.maxBodySize);
    if (isFirstUpdate) {
        UpdateBody();
        isFirstUpdate = false;
    }
    ComboTimerStep();
}

// With thousands of fighters each one's frame starts on lines that are not in the cache: its object's,
// then those of its transforms and bodies, one after the other. Each fighter tells the one updated
// before it where those lie; that one asks for them at the start of its next update, a whole fighter
// ahead of their use.
void Cat::FetchTheNextFighter() {
    // A few dozen fighters keep their lines in the cache from one frame to the next: nothing to gain.
    constexpr size_t kFetchFrom = 128;
    if (!context_ || !context_->fighters || context_->fighters->size() < kFetchFrom) return;
    // The simulation's body is read only while health regenerates (the brain's velocity goes to it later,
    // just before the physics step).
    const bool regenerating = vitals.health < vitals.maxHealth;
    if (lastUpdated_ && lastUpdated_ != this)
        lastUpdated_->ahead_ = {this, &Object(), body, rgbd, rgbd && regenerating ? rgbd->Body() : nullptr};
    lastUpdated_ = this;
    if (ahead_.cat) {
        const auto* self = reinterpret_cast<const std::byte*>(this);
        const auto* first = reinterpret_cast<const std::byte*>(&vitals);
        const auto* end = reinterpret_cast<const std::byte*>(&away_ + 1);
        const auto* next = static_cast<const std::byte*>(ahead_.cat);
        engine::PrefetchLines(next + (first - self), static_cast<size_t>(end - first));
        // The links health regeneration reads (the controller, the body, the two bars), side by side.
        const auto* links = reinterpret_cast<const std::byte*>(&pController);
        const auto* linksEnd = reinterpret_cast<const std::byte*>(&healthBarBackground + 1);
        engine::PrefetchLines(next + (links - self), static_cast<size_t>(linksEnd - links));
    }
    if (ahead_.object) ahead_.object->PrefetchTransform();
    if (ahead_.body) ahead_.body->PrefetchTransform(true);
    engine::RigidBody2D::PrefetchVelocity(ahead_.rigidBody, ahead_.simulated);
}

void Cat::LevelStepIfProgressed() {
    // The step changes nothing for a score and level it has already settled: it only levels up when the
    // score has passed the level's limit, and then the level it leaves differs from the one it found.
    if (progress.score == settledLevel_.score && progress.currentLevel == settledLevel_.level) return;
    const SettledLevel found{progress.score, progress.currentLevel};
    LevelStep();
    settledLevel_ = progress.currentLevel == found.level ? found : SettledLevel{};
}

bool Cat::SkeletonOnScreen() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !bodyAnimationRenderer) return false;
    const engine::Rect view = camera->ViewRect();
    // Put away, the skeleton keeps its bounds and its own place under its parent: the reach taken then
    // still holds, and the skeleton itself need not be read while it stays far from the view.
    if (away_.parent && !AwaySquare().Overlaps(view)) return false;
    return bodyAnimationRenderer->visible && BoundsReach::Meets(*bodyAnimationRenderer, view, &Object());
}

engine::Rect Cat::AwaySquare() {
    const engine::SceneObject& parent = *away_.parent;
    if (parent.Parent() != &Object()) return BoundsReach::Carry(away_.reach, parent, &Object());
    // The parent (the body) turns every frame but seldom moves or grows under the fighter.
    const Vec3 at = parent.LocalPosition(), scale = parent.LocalScale();
    if (!(at == away_.liftedAt && scale == away_.liftedScale)) {
        away_.lifted = BoundsReach::Lift(away_.reach, parent);
        away_.liftedAt = at;
        away_.liftedScale = scale;
    }
    return BoundsReach::Spread(away_.lifted, Object());
}

void Cat::RunAnimationStep() {
    if (!headAnimation) return;
    // Put away, the view check reads the skeleton's parent and the fighter's own transform: in a large
    // arena both are cold, and asked for together they arrive in about the time of one.
    if (away_.parent) {
        away_.parent->PrefetchTransform();
        Object().PrefetchTransform();
    }
    // An off-screen skeleton is switched off altogether: no animation, no pose refresh, no drawing.
    // Only this step plays, clears and switches the run animation, so once it has put the skeleton
    // away it stays away until the skeleton comes on screen.
    if (SkeletonOnScreen()) {
        away_ = {};
        if (!headAnimation->Enabled()) headAnimation->SetEnabled(true);
        if (!PlayingRun()) SetSkeletonAnimation(headAnimation, "run", true);
        if (headScaleAnimator && !headScaleAnimator->Enabled()) headScaleAnimator->SetEnabled(true);
    } else if (!away_.put) {
        ClearSkeletonTracks(headAnimation);
        if (headScaleAnimator && headScaleAnimator->Enabled()) headScaleAnimator->SetEnabled(false);
        if (headAnimation->Enabled()) headAnimation->SetEnabled(false);
        away_.put = true;
        if (bodyAnimationRenderer == headAnimation) {
            const engine::SceneObject& skeleton = headAnimation->Object();
            away_.parent = skeleton.Parent();
            away_.reach = BoundsReach::Lift(BoundsReach::Corner(*headAnimation), skeleton);
        }
    }
}

void Cat::UpdateBody() {
    const MatchTuning& tuning = Tuning();
    if (body) body->SetLocalScale(vitals.bodySize);
    for (engine::SceneObject* holder : {punch.left.fistEffects, punch.right.fistEffects})
        if (holder && vitals.bodySize > 0) holder->SetLocalScale(1 / vitals.bodySize);
    float fistScale = vitals.bodySize * (skillState.hasBigPunch ? tuning.bigPunchScaleConstant : 1.0f);
    for (engine::ParticleSystem* p :
         {punch.left.handParticle, punch.right.handParticle, punch.left.handTailParticle, punch.right.handTailParticle})
        if (p) p->Object().SetLocalScale(fistScale);
    for (engine::ParticleSystem* p : {sprintParticle, healthRegenParticle, armorParticle, armorParticle2, armorHitParticle,
                                      armorHitParticle2, invisibleParticle})
        if (p) p->Object().SetLocalScale(vitals.bodySize);
    if (dashParticle) dashParticle->SetLocalScale(vitals.bodySize);
    if (container) {
        Vec3 p = container->LocalPosition();
        container->SetLocalPosition({p.x, (vitals.bodySize - 1) / 1.8f, p.z});
    }
    Events().Publish(BodyRefreshed{this, vitals.bodySize, IsPlayer()});
}

bool Cat::isHitBorder() const {
    const MatchTuning& tuning = Tuning();
    return FighterMath::OutsideBounds(Position().xy(), tuning.min_x_position, tuning.max_x_position, tuning.min_y_position,
                                      tuning.max_y_position);
}

void Cat::ComboTimerStep() {
    if (progress.comboTimer <= 0) return;
    progress.comboTimer -= engine::Time::Delta();
    if (progress.comboTimer <= 0) {
        progress.comboTimer = 0;
        progress.tempPunchCount = 0;
    }
}

}  // namespace game
