#pragma once
// Factories of playing tweens. Object tweens (Move, LocalMove, Scale, Rotate, ShakePosition) take the
// object as their target; getter/setter tweens run in the current scene and should be given a target
// (SetTarget) when what they write can be destroyed. Every tween starts on the next tween pass with
// the default ease OutQuad.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/Tween.h"

namespace engine {

class SceneObject;

class Tweens {
public:
    static Tween Move(SceneObject& object, Vec3 worldTo, float seconds);
    static Tween LocalMove(SceneObject& object, Vec3 localTo, float seconds);
    static Tween Scale(SceneObject& object, Vec3 to, float seconds);
    static Tween Scale(SceneObject& object, float to, float seconds);
    // The local z angle, in degrees.
    static Tween LocalRotate(SceneObject& object, float degrees, float seconds);

    static Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float seconds);
    static Tween Vec2To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float seconds);
    static Tween Vec3To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float seconds);
    static Tween ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color to, float seconds);
    // Moves only the alpha of a colour.
    static Tween Fade(std::function<Color()> get, std::function<void(Color)> set, float alpha, float seconds);

    // Shakes around the value at the start; ends exactly on it.
    static Tween ShakeVec2(std::function<Vec2()> get, std::function<void(Vec2)> set, float seconds,
                           float strength = 1, int vibrato = 10, float randomness = 90, bool snapping = false,
                           bool fadeOut = true);
    static Tween ShakeVec3(std::function<Vec3()> get, std::function<void(Vec3)> set, float seconds,
                           float strength = 1, int vibrato = 10, float randomness = 90, bool snapping = false,
                           bool fadeOut = true);
    // Shakes an object's local position in its plane (a camera, a label).
    static Tween ShakePosition(SceneObject& object, float seconds, float strength = 1, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);

    static Sequence CreateSequence();

    // Kills the tweens targeting the object in its scene; returns how many.
    static int Kill(const SceneObject& object, bool complete = false);

private:
    static Tween Start(std::shared_ptr<TweenCore> core, SceneObject* target);
};

}  // namespace engine
