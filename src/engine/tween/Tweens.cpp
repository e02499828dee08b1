/*
 * Builds ready-made tweens by wrapping a getter and a setter in a ValueTween or ShakeTween and
 * passing it to Start, which registers it and returns the handle. Factories for a SceneObject make
 * it the target, so the tween dies with the object. Those that take functions set no target and
 * run in the current scene.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace engine {

Tween Tweens::Start(std::shared_ptr<TweenCore> core, SceneObject* target) {
    // The target's own scene is preferred over the current one, so the tween is stepped by the
    // system of the scene that holds the object.
    Scene* scene = target ? &target->GetScene() : Scene::Current();
    // Set before the core is registered, so the system can already match it when the object is
    // destroyed or its tweens are killed.
    if (target) core->targetObject = target;
    if (scene)
        TweenSystem::Get(*scene).Add(core);
    else
        Log::Error("Tween: no scene to run a tween in");
    return Tween(std::move(core));
}

Tween Tweens::Move(SceneObject& object, Vec3 worldTo, float seconds) {
    // The lambdas hold a bare pointer and do not keep the object alive. Passing o to Start as the
    // target is what stops the tween before the pointer goes stale; any new factory of this kind
    // has to do the same.
    SceneObject* o = &object;
    return Start(std::make_shared<ValueTween<Vec3>>([o] { return o->Position(); },
                                                   [o](Vec3 v) { o->SetPosition(v); }, worldTo, seconds),
                 o);
}

Tween Tweens::LocalMove(SceneObject& object, Vec3 localTo, float seconds) {
    // Here the target value is in the object's local space, while Move takes a world position.
    SceneObject* o = &object;
    return Start(std::make_shared<ValueTween<Vec3>>([o] { return o->LocalPosition(); },
                                                   [o](Vec3 v) { o->SetLocalPosition(v); }, localTo, seconds),
                 o);
}

// All three components are driven, so z has to be given a sensible value even for a flat object.
Tween Tweens::Scale(SceneObject& object, Vec3 to, float seconds) {
    SceneObject* o = &object;
    return Start(std::make_shared<ValueTween<Vec3>>([o] { return o->LocalScale(); },
                                                   [o](Vec3 v) { o->SetLocalScale(v); }, to, seconds),
                 o);
}

// A factor of 1.2 becomes {1.2, 1.2, 1.2}, so axes that were scaled differently end up equal.
Tween Tweens::Scale(SceneObject& object, float to, float seconds) { return Scale(object, Vec3{to, to, to}, seconds); }

Tween Tweens::LocalRotate(SceneObject& object, float degrees, float seconds) {
    SceneObject* o = &object;
    return Start(std::make_shared<ValueTween<float>>([o] { return o->LocalRotation(); },
                                                    [o](float v) { o->SetLocalRotation(v); }, degrees, seconds),
                 o);
}

// Nothing ties this tween to what the functions capture. The caller has to set a target or kill
// the tween before the captured data goes away; the same holds for the other factories that take
// functions.
Tween Tweens::Float(std::function<float()> get, std::function<void(float)> set, float to, float seconds) {
    return Start(std::make_shared<ValueTween<float>>(std::move(get), std::move(set), to, seconds), nullptr);
}

Tween Tweens::Vec2To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float seconds) {
    return Start(std::make_shared<ValueTween<Vec2>>(std::move(get), std::move(set), to, seconds), nullptr);
}

Tween Tweens::Vec3To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float seconds) {
    return Start(std::make_shared<ValueTween<Vec3>>(std::move(get), std::move(set), to, seconds), nullptr);
}

// The end colour includes its alpha, so that changes too; Fade is the one that takes only an
// alpha.
Tween Tweens::ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color to, float seconds) {
    return Start(std::make_shared<ValueTween<Color>>(std::move(get), std::move(set), to, seconds), nullptr);
}

Tween Tweens::Fade(std::function<Color()> get, std::function<void(Color)> set, float alpha, float seconds) {
    auto core = std::make_shared<ValueTween<Color>>(std::move(get), std::move(set), Color{}, seconds);
    // The end depends on a start colour that is not known yet, so Color{} above merely fills the
    // parameter and this function supplies the end. Fading to 0 thus ends on the start colour with
    // alpha 0.
    core->SetEndFromStart([alpha](Color start) { return start.WithAlpha(alpha); });
    return Start(core, nullptr);
}

Tween Tweens::ShakeVec2(std::function<Vec2()> get, std::function<void(Vec2)> set, float seconds, float strength,
                        int vibrato, float randomness, bool snapping, bool fadeOut) {
    // ShakeTween tests its functions for being empty, but these wrappers never are, so the test
    // has to be made here. Without a getter the shake runs around zero.
    auto get3 = [get = std::move(get)] { return get ? Vec3(get()) : Vec3{}; };
    auto set3 = [set = std::move(set)](Vec3 v) {
        if (set) set(v.xy());
    };
    // The values fill ShakeSettings in the order of its fields. Snapping and fadeOut are both
    // bool, so swapping them would still compile.
    return Start(std::make_shared<ShakeTween>(get3, set3, seconds,
                                              ShakeSettings{strength, vibrato, randomness, snapping, fadeOut}),
                 nullptr);
}

// Only x and y shake: the offset has z 0, so z is written back as it was at the start.
Tween Tweens::ShakeVec3(std::function<Vec3()> get, std::function<void(Vec3)> set, float seconds, float strength,
                        int vibrato, float randomness, bool snapping, bool fadeOut) {
    return Start(std::make_shared<ShakeTween>(std::move(get), std::move(set), seconds,
                                              ShakeSettings{strength, vibrato, randomness, snapping, fadeOut}),
                 nullptr);
}

Tween Tweens::ShakePosition(SceneObject& object, float seconds, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    SceneObject* o = &object;
    // Each step writes the start position plus an offset: from (3, 1) an offset of (0.2, -0.1)
    // gives (3.2, 0.9). Other changes to the local position during the shake are therefore
    // overwritten.
    return Start(std::make_shared<ShakeTween>([o] { return o->LocalPosition(); },
                                              [o](Vec3 v) { o->SetLocalPosition(v); }, seconds,
                                              ShakeSettings{strength, vibrato, randomness, snapping, fadeOut}),
                 o);
}

// The sequence gets no target of its own. Destroying an object kills the nested tweens that write
// to it, while the rest of the sequence plays on.
Sequence Tweens::CreateSequence() { return Sequence::Create(); }

int Tweens::Kill(const SceneObject& object, bool complete) {
    // Asks the scene directly because TweenSystem::Get would add a system just to find nothing to
    // kill. The result is the number of tweens killed, without those nested in sequences.
    auto* system = object.GetScene().GetSystem<TweenSystem>();
    return system ? system->KillTweensOf(object, complete) : 0;
}

}  // namespace engine
