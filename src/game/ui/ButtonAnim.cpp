/*
 * Moves tempScale up and down on each update and copies its x and y to the object, turning round
 * at maxScale and minScale.
 */
#include "game/ui/ButtonAnim.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void ButtonAnim::OnStart() { minScale = Object().LocalScale().x; }

void ButtonAnim::OnEnable() {
    isActive = true;
    isRising = true;
}

void ButtonAnim::OnDisable() {
    isActive = false;
    Object().SetLocalScale({1, 1, 1});
    tempScale = {1, 1, 1};
    isRising = true;
}

void ButtonAnim::OnUpdate() {
    if (!isActive) return;
    float step = engine::Time::Delta() * speed;
    if (isRising) {
        if (tempScale.x < maxScale) {
            tempScale.x += step;
            tempScale.y += step;
        } else {
            // Turning takes one update without a step. A rise from 1 to 1.1 at speed 0.2 lasts
            // about half a second and can overshoot by up to one step.
            isRising = false;
        }
    } else {
        if (tempScale.x > minScale) {
            tempScale.x -= step;
            tempScale.y -= step;
        } else {
            isRising = true;
        }
    }
    Object().SetLocalScale({tempScale.x, tempScale.y, 1});
}

}  // namespace game
