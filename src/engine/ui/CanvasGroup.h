#pragma once
// Fades a whole UI subtree (alpha multiplies over its graphics) and can make it ignore pointers or
// refuse clicks.
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Product of the alphas of every enabled group from `object` up; whether all let pointers through
    // and allow interaction.
    static float AlphaOf(const SceneObject& object);
    static bool BlocksRaycasts(const SceneObject& object);
    static bool Interactable(const SceneObject& object);
};

}  // namespace engine::ui
