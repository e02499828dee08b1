/*
 * Moves the fighter round its circle every frame while a coroutine, started once at start-up,
 * throws the punches by moving the fist objects directly. Each punch leaves from and returns to
 * the rest positions recorded in OnStart, so the fists must be assigned before the component
 * starts. The HUD is placed in the late update, after the frame's own movement.
 */
#include "game/demo/DemoCat.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace game {

using namespace engine;

void DemoCat::OnStart() {
    for (int i = 0; i < 2; ++i)
        if (fists[i]) rest_[i] = fists[i]->LocalPosition();
    if (skeleton) skeleton->SetAnimation(0, angularSpeed != 0 ? "run" : "idle", true);
    if (punchInterval > 0 && fists[0] && fists[1]) StartCoroutine(PunchLoop());
}

void DemoCat::OnUpdate() {
    angle += angularSpeed * Time::Delta();
    Vec2 p = center + Vec2{std::cos(angle), std::sin(angle)} * pathRadius;
    Object().SetLocalPosition({p.x, p.y, 0});
    // Forward is +y: facing along the circle means turning by the angle itself (or half a turn back).
    float heading = angle * kRad2Deg + (angularSpeed >= 0 ? 0.0f : 180.0f);
    // A standing cat keeps the rotation it was given when it was built.
    if (angularSpeed != 0) Object().SetLocalRotation(heading);
}

void DemoCat::OnLateUpdate() {
    if (hud) hud->SetPosition(Object().Position());
}

Task DemoCat::PunchLoop() {
    int side = 0;
    while (true) {
        // The pause runs from the end of one punch to the start of the next, so the full rhythm is
        // the interval plus about 0.25 s of motion.
        co_await WaitSeconds{punchInterval};
        co_await Punch(side);
        side = 1 - side;
    }
}

Task DemoCat::Punch(int side) {
    SceneObject& fist = *fists[side];
    const Vec3 rest = rest_[side];
    const Vec3 target = rest + Vec3{0, punchReach, 0};
    if (trails[side]) trails[side]->Play();
    for (float t = 0; t < 1; t += Time::Delta() / 0.09f) {
        // Fast start, soft end: at t = 0.5 the fist has covered 0.75 of the way. The return below
        // uses t * t and has covered only 0.25 by then.
        fist.SetLocalPosition(Vec3::Lerp(rest, target, t * (2 - t)));
        co_await NextFrame();
    }
    // The loop stops short of t = 1, so the exact end is set here before the "POW" takes its
    // position from the fist.
    fist.SetLocalPosition(target);
    if (pow) {
        pow->Object().SetPosition(fist.Position());
        pow->Object().SetActive(true);
        pow->SetAnimation(0, "animation", false);
    }
    Shake();
    if (trails[side]) trails[side]->Stop();
    for (float t = 0; t < 1; t += Time::Delta() / 0.16f) {
        fist.SetLocalPosition(Vec3::Lerp(target, rest, t * t));
        co_await NextFrame();
    }
    fist.SetLocalPosition(rest);
}

void DemoCat::Shake() {
    if (!shakeCamera) return;
    // A local copy lets the lambdas capture the camera itself and not this component.
    Camera* camera = shakeCamera;
    Tweens::ShakeVec2([camera] { return camera->shakeOffset; }, [camera](Vec2 v) { camera->shakeOffset = v; }, 0.25f,
                      0.12f, 12, 90, false, true)
        .SetTarget(*camera);
}

}  // namespace game
