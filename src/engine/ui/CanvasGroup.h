#pragma once
// Fades a whole UI subtree (alpha multiplies over its graphics) and can make it ignore pointers or
// refuse clicks.
#include <cstdint>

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

    // Moves whenever a group is made or freed: a list of the groups above an object holds while the
    // count and the object's place in the hierarchy stand (LayoutChanges::ShownCount() counts moves).
    static uint64_t Changes() { return changes_; }
    CanvasGroup() { ++changes_; }
    ~CanvasGroup() override { ++changes_; }

private:
    static inline uint64_t changes_ = 1;
};

}  // namespace engine::ui
