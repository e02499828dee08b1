// Health in slots, hits, push-back, the knock-out burst and the death sequence.
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Utf8.h"
#include "engine/tween/Tweens.h"
#include "game/ai/AIManager.h"
#include "game/control/PoolManager.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterEvents.h"
#include "game/fighter/FighterMath.h"
#include "game/fighter/FighterMovement.h"
#include "game/fighter/Piece.h"
#include "game/tuning/MatchTuning.h"
#include "game/skins/SkinController.h"

namespace game {
using engine::Color;
using engine::Time;
using engine::Vec2;
using engine::Vec3;

namespace {
// Sets the width alone and leaves the height as it is. A null sprite is skipped, so callers can
// pass optional bars unchecked.
void SetWidth(engine::SpriteRenderer* s, float width) {
    if (s) s->size.x = width;
}
}  // namespace

// Runs once per frame from OnUpdate. Below the maximum it regenerates and redraws the bars; at the
// maximum it redraws only when FullHealthShown finds a changed input.
void Cat::HealthStep() {
    const MatchTuning& tuning = Tuning();
    if (vitals.health < vitals.maxHealth) {
        const float slot = Slot();
        // A fighter without a rigid body counts as standing still. Otherwise the velocity must
        // equal zero exactly, so the slightest drift selects the running rate.
        bool still = !rgbd || rgbd->Velocity() == Vec2{};
        float rate = still ? tuning.healthRegenIdlePointPerSecond : tuning.healthRegenRunPointPerSecond;
        vitals.health = std::min(vitals.health + rate * Time::Delta(), vitals.maxHealth);
        // One unit of width is one slot: with a slot of 100 and health 250, the whole bar is 2
        // wide and the partial one 2.5.
        ShowHealthWidths(std::trunc(vitals.health / slot), vitals.health / slot);
        // NaN equals nothing, not even itself, so FullHealthShown fails on the first step back at
        // full health and the full widths are worked out again.
        shownHealth_.fullHealth = std::numeric_limits<float>::quiet_NaN();
        if (IsPlayer()) Events().Publish(HealthRegenerating{this});
    } else if (!FullHealthShown(tuning)) {
        const float slot = Slot();
        ShowHealthWidths(std::trunc(vitals.maxHealth / slot), vitals.health / slot);
        shownHealth_.fullHealth = vitals.health;
        shownHealth_.fullMax = vitals.maxHealth;
        shownHealth_.minHealth = tuning.catMinHealth;
        shownHealth_.slots = tuning.catStartHealthSlot;
    }
}

// The widths for this full health are the ones shown already.
bool Cat::FullHealthShown(const MatchTuning& tuning) const {
    // Exact comparison is enough because these are stored copies of the same values. The tuning
    // numbers belong to the key so that changing them at full health also leads to a redraw.
    return vitals.health == shownHealth_.fullHealth && vitals.maxHealth == shownHealth_.fullMax &&
           tuning.catMinHealth == shownHealth_.minHealth && tuning.catStartHealthSlot == shownHealth_.slots;
}

// Only the health step sets these widths, so a width it has already set is not set again.
void Cat::ShowHealthWidths(float whole, float partial) {
    // Written as a negated equality, so a NaN on either side counts as a change and the width is
    // set.
    if (!(whole == shownHealth_.whole)) {
        SetWidth(healthBar, whole);
        shownHealth_.whole = whole;
    }
    if (!(partial == shownHealth_.partial)) {
        SetWidth(healthBarBackground, partial);
        shownHealth_.partial = partial;
    }
}

// Refreshes the parts of the bar that follow maximum health and lines the layers up. The widths
// for current health are left to HealthStep, which picks up a hit on its next run.
void Cat::UpdateHealth() {
    const float slot = Slot();
    SetWidth(healthSlot, vitals.maxHealth / slot);
    if (maxHealthBarBackground) {
        maxHealthBarBackground->size.x = vitals.maxHealth / slot;
        if (healthBar) maxHealthBarBackground->size.y = healthBar->size.y;
    }
    if (healthSlot && healthBar) {
        // The slot frame is centred on its own origin, so half its width to the left is its left
        // edge. With a width of 3 the bars start at -1.5, and all three take the height of
        // healthBar.
        const float left = -0.5f * healthSlot->Width();
        const float y = healthBar->Object().LocalPosition().y;
        for (engine::SpriteRenderer* s : {healthBar, healthBarBackground, maxHealthBarBackground})
            if (s) s->Object().SetLocalPosition({left, y, 0});
    }
    Events().Publish(HealthRefreshed{this, vitals.maxHealth, IsPlayer()});
}

// Applies one hit. A null enemyCat is allowed: the damage still counts, but there is no score and
// no push. While canTakeDamage is false the call has no effect at all.
void Cat::TakeDamage(Cat* enemyCat, const std::string& enemyName, float pushEffectConstant, int damageConstant) {
    const MatchTuning& tuning = Tuning();
    if (!vitals.canTakeDamage) return;
    vitals.health = FighterMath::HealthAfterHit(vitals.health, Slot(), damageConstant, tuning.catTakeDamageSlot);
    // Being hit ends a running invisibility, and this comes before the death check so that a fatal
    // hit ends it too.
    if (skillState.isInvisible && ultimateInvisibleAnim.IsRunning()) StopUltimateInvisible();
    if (vitals.health <= 0) {
        vitals.health = 0;
        if (enemyCat) enemyCat->gainScore(vitals.bodySize, true, true, true, 2);
        // The pieces fly along the killer's direction of travel; normalizing drops its speed, so a
        // fast killer does not throw them harder.
        Vec2 killerMotion = enemyCat && enemyCat->rgbd ? enemyCat->rgbd->Velocity().Normalized() : Vec2{};
        // The burst spawns at this fighter's position and takes its piece count from its score, so
        // it runs before die starts the sequence that can hand the object back to the pool.
        divideIntoPieces(killerMotion);
        die(enemyCat ? enemyCat->Position() : Position(), enemyName);
        if (enemyCat && enemyCat->IsPlayer()) enemyCat->ShakeCamera(0.5f, 0.6f);
        PlayKnockoutEffects();
        Events().Publish(KnockedOut{enemyCat, this, enemyName, enemyCat && enemyCat->IsPlayer(), IsPlayer()});
        return;
    }
    UpdateHealth();
    RestartCoroutine(hitFlashRoutine_, HitFlash());
    if (enemyCat) {
        enemyCat->gainScore(vitals.bodySize, true, false, true, 1);
        // The attacker's position and size are copied into the coroutine, so the push does not
        // follow the attacker afterwards.
        RestartCoroutine(pushRoutine_, PushEffect(enemyCat->Position(), enemyCat->vitals.bodySize, pushEffectConstant));
    }
    if (enemyCat && enemyCat->IsPlayer())
        enemyCat->ShakeCamera(0.4f, 0.4f);
    else if (IsPlayer())
        ShakeCamera(0.4f, 0.4f);
    PlayHitEffects();
}

// Starts a push without damage. It shares pushRoutine_ with TakeDamage, so both kinds of push go
// through the same handle.
void Cat::StartPushEffect(Vec3 enemyPosition, float enemySize, float pushEffectConstant) {
    RestartCoroutine(pushRoutine_, PushEffect(enemyPosition, enemySize, pushEffectConstant));
}

// Slides the fighter towards a fixed target over several frames. isPlayingPushEffect stays true
// from the start until the loop ends.
engine::Task Cat::PushEffect(Vec3 enemyPosition, float enemySize, float pushEffectConstant) {
    const MatchTuning& tuning = Tuning();
    vitals.isPlayingPushEffect = true;
    pushRun.pushEffectDirection = FighterMath::PushOffset(Position(), enemyPosition, pushEffectConstant,
                                                          tuning.pushEffectConstant, vitals.bodySize, enemySize);
    pushRun.targetPosition = Position() + pushRun.pushEffectDirection;
    pushRun.firstPosition = pushRun.tempCatPosition = Position();
    pushRun.pushDistance = Vec3::Distance(Position(), pushRun.targetPosition);
    // Easing never quite reaches the target, so the push ends within 1 unit of it; a push of 1
    // unit or less moves nothing. The border and a dash ultimate cut it short.
    while (Vec3::Distance(Position(), pushRun.targetPosition) > 1 && !isHitBorder() && !skillState.isInDashUltimate) {
        // Each frame covers a share of the remaining distance, so the push starts fast and slows
        // down. At 60 frames per second the share is 2/60, and with 6 units left the step is 0.2.
        pushRun.tempCatPosition = Vec3::Lerp(pushRun.tempCatPosition, pushRun.targetPosition, 2 * Time::Delta());
        if (rgbd)
            rgbd->MovePosition(pushRun.tempCatPosition.xy());
        else
            Object().SetPosition(pushRun.tempCatPosition);
        // Without a rigid body the transform was written directly, so the AI manager is told that
        // positions have changed.
        if (!rgbd)
            if (AIManager* ai = AIManager::Instance) ai->FightersMoved();
        co_await engine::NextFrame();
    }
    vitals.isPlayingPushEffect = false;
}

// Tints the head, holds the tint for changeColorTime seconds, then fades to white. The default
// skin tints three separate slots, while other skins tint the whole skeleton.
engine::Task Cat::HitFlash() {
    const MatchTuning& tuning = Tuning();
    const float hold = tuning.changeColorTime;
    if (SkeletonSkinName() == "defaultSkin") {
        for (engine::Slot* s : {headSlot, hair1Slot, hair2Slot}) TintSlot(s, changedColor);
        co_await engine::WaitSeconds{hold};
        // The three slots were given the same tint, so the head's colour can stand for all of them
        // during the fade.
        textRun.tempColor = SlotColor(headSlot);
        while (textRun.tempColor != Color::White()) {
            // Here colorFadeOutTime is the fraction blended in per frame, not a number of seconds.
            textRun.tempColor = Color::Lerp(textRun.tempColor, Color::White(), colorFadeOutTime);
            // Blending only approaches white, so the colour is snapped to it once green and blue
            // are within 0.004; otherwise the loop could run on. With a fraction of 0.1 and green
            // starting at 0, that takes 53 frames.
            if (std::fabs(textRun.tempColor.g - 1) < 0.004f && std::fabs(textRun.tempColor.b - 1) < 0.004f) textRun.tempColor = Color::White();
            for (engine::Slot* s : {headSlot, hair1Slot, hair2Slot}) TintSlot(s, textRun.tempColor);
            co_await engine::NextFrame();
        }
    } else {
        SetSkeletonColor(headAnimation, changedColor);
        co_await engine::WaitSeconds{hold};
        Color c = SkeletonColor(headAnimation);
        while (c != Color::White()) {
            c = Color::Lerp(c, Color::White(), colorFadeOutTime);
            if (std::fabs(c.g - 1) < 0.004f && std::fabs(c.b - 1) < 0.004f) c = Color::White();
            SetSkeletonColor(headAnimation, c);
            co_await engine::NextFrame();
        }
    }
}

void Cat::divideIntoPieces(Vec2 divideDirection) {
    PoolManager* pool = PoolManager::Instance;
    burst.numberOfPieces = FighterMath::PiecesForScore(progress.score);
    burst.baseDegree = static_cast<float>(FighterMath::BaseDegree(burst.numberOfPieces));
    // Every entry starts as null and stays null when no piece could be spawned, so readers of
    // pieceList must check each one.
    burst.pieceList.assign(static_cast<size_t>(burst.numberOfPieces), nullptr);
    for (int i = 0; i < burst.numberOfPieces; ++i) {
        engine::SceneObject* piece = pool ? pool->Spawn(PoolManager::kPiecePool, Position(), 0) : nullptr;
        // An exhausted pool leaves this piece out of the burst; the knock-out goes on.
        if (!piece) continue;
        burst.pieceList[static_cast<size_t>(i)] = piece;
        Piece* component = piece->GetComponent<Piece>();
        if (component && component->sprt) component->sprt->color = catColor;
        burst.degree = static_cast<float>(i) * burst.baseDegree;
        // Odd pieces turn the opposite way, which spreads the burst to both sides: a base of 30
        // degrees gives 0, -30, 60, -90.
        float sign = i % 2 == 0 ? 1.0f : -1.0f;
        Vec2 drag = divideDirection.Rotated(burst.degree * sign);
        burst.dragPositionVector = drag;
        // The random factor makes the force 750 to 1000 times the direction vector, so pieces do
        // not all fly equally far.
        float factor = engine::Random::Range(1.5f, 2.0f);
        if (component)
            component->Fling(drag * 500 * factor);
        else if (engine::RigidBody2D* body2d = piece->GetComponent<engine::RigidBody2D>())
            body2d->AddForce(drag * 500 * factor);
    }
}

void Cat::die(Vec3 /*killerPosition*/, const std::string& killerName) {
    motion.movementSpeed = 0;
    // OnUpdate returns early for a dead fighter. Without this flag HealthStep would start
    // regenerating from zero.
    vitals.isDead = true;
    if (movement) movement->Stop();
    if (rgbd) rgbd->SetSimulated(false);
    if (healthBarContainer) healthBarContainer->SetActive(false);
    if (bodyCollider) {
        bodyCollider->SetEnabled(false);
        bodyCollider->Object().SetActive(false);
    }
    StartCoroutine(DeathSequence(killerName));
    fadePlayerName(true, 1);
    if (groundAttackParticle && groundAttackParticle->IsPlaying())
        for (engine::ParticleSystem* p : {groundAttackParticle, groundAttackParticle2, groundAttackParticle3})
            if (p) p->Stop();
}

// Puts the killer's name in quotes before the fixed text. Names longer than 14 characters are cut
// to 14 and end in a dot.
std::string Cat::KilledByText(const std::string& killerName) {
    // Counting and cutting work on code points, not bytes, so a multi-byte character is never
    // split. A name of 14 Chinese characters takes 42 bytes and still fits whole.
    std::u32string chars = engine::Utf8::Decode(killerName);
    std::string text = "'";
    if (chars.size() > 14)
        text.append(engine::Utf8::Encode(chars.substr(0, 14))).append(".' 击败了你");
    else
        text.append(killerName).append("' 击败了你");
    return text;
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
engine::Task Cat::DeathSequence(std::string killerName) {
    Events().Publish(DeathSequenceStarted{this, killerName, IsPlayer()});
    if (IsPlayer()) {
        if (IsNamedAsPlayer()) PlayerSound("死亡::", "Die");
        // The arrow's sprite alone is hidden: the reset shows that same sprite again.
        if (arrowSprite) arrowSprite->visible = false;
        co_await engine::WaitSeconds{1};
    }
    // Bots wait 0.7 seconds in total; the player has already waited 1 second, which makes 1.7.
    co_await engine::WaitSeconds{0.7f};
    // The match takes over from here: the player's death screen, a survival match's end check.
    if (!IsPlayer())
        if (PoolManager* pool = PoolManager::Instance) pool->Despawn(Object());
    // Despawning may have re-enabled this very object as a fresh bot; only the killer's name is passed on.
    Events().Publish(DeathSequenceEnded{this, killerName, IsPlayer()});
}

// Fading out runs over time, while showing the name again restores nameColor at once and ignores
// the time argument.
void Cat::fadePlayerName(bool fadeOut, float time) {
    if (fadeOut) {
        RestartCoroutine(nameFadeRoutine_, NameFade(time));
    } else if (playerName) {
        playerName->color = nameColor;
    }
}

engine::Task Cat::NameFade(float time) {
    // The fade works on a copy, so nameColor keeps its full alpha for when the name is shown
    // again.
    textRun.tempNameColor = nameColor;
    while (time > 0) {
        time -= Time::Delta();
        // Alpha falls by 1 per second whatever time was passed in; time only sets how long the
        // fall lasts. The 1 second given by die takes an opaque name down to about zero.
        textRun.tempNameColor.a -= Time::Delta();
        if (playerName) playerName->color = textRun.tempNameColor;
        co_await engine::WaitSeconds{Time::Delta()};
    }
}

void Cat::ShakeCamera(float seconds, float strength) {
    engine::SceneObject* camera = Context().gameCamera;
    // The check sits here too, so a call on a fighter that is not the player leaves the camera
    // alone.
    if (!IsPlayer() || !camera) return;
    engine::Tweens::ShakePosition(*camera, seconds, strength, 10, 90, false, true);
}

void Cat::PlayHitEffects() {
    if (hitPowEffectAnimation) {
        engine::SceneObject* effect = SkeletonObject(hitPowEffectAnimation);
        // Under the shared container the effect no longer hangs from the fighter while it plays;
        // PowEffect_Complete puts it back.
        if (engine::SceneObject* container = Context().hitEffectContainer) effect->SetParent(container, true);
        ShowSkeleton(hitPowEffectAnimation, true);
        SetSkeletonAnimation(hitPowEffectAnimation, "animation", false);
    }
    if (powAnimation) {
        ShowSkeleton(powAnimation, true);
        // The end of this animation, not of the hit effect's own, triggers the return. The
        // callback captures this, so the fighter must still exist when it fires.
        SetSkeletonAnimation(powAnimation, "animation", false, [this] { PowEffect_Complete(); });
    }
}

void Cat::PowEffect_Complete() {
    if (!hitPowEffectAnimation) return;
    engine::SceneObject* effect = SkeletonObject(hitPowEffectAnimation);
    // The parent is restored first because the stored position is local and has to be applied
    // under the original parent.
    if (hitEffectHome_) effect->SetParent(hitEffectHome_, false);
    effect->SetLocalPosition(hitEffectFirstPosition);
}

// Unlike the hit effects, these two stay under their own parents and need no completion callback.
void Cat::PlayKnockoutEffects() {
    for (engine::SkeletonAnimation* s : {hitKnockoutEffectAnimation, knockoutAnimation}) {
        if (!s) continue;
        ShowSkeleton(s, true);
        SetSkeletonAnimation(s, "animation", false);
    }
}

}  // namespace game
