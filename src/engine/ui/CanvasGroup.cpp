/*
 * Combines the canvas groups from an object up to its root through one shared walk. Destroyed and
 * disabled groups are passed over, so with no enabled group the answers are an alpha of 1 and
 * true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine::ui {
namespace {
// Calls `fn` with every enabled group from `object` up to its root; stops when `fn` answers false.
template <class Fn>
void ForEachGroupUp(const SceneObject& object, Fn fn) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (CanvasGroup* g = c->As<CanvasGroup>(); g && !c->IsDestroyed() && g->Enabled() && !fn(*g)) return;
}
}  // namespace

float CanvasGroup::AlphaOf(const SceneObject& object) {
    float a = 1;
    ForEachGroupUp(object, [&a](const CanvasGroup& g) {
        // An alpha of 0.5 inside another 0.5 gives 0.25.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& object) {
    bool blocks = true;
    // The assigned value is also the answer to the walk: the first false ends it and stays in
    // `blocks`.
    ForEachGroupUp(object, [&blocks](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
    return blocks;
}

bool CanvasGroup::Interactable(const SceneObject& object) {
    bool interactable = true;
    ForEachGroupUp(object, [&interactable](const CanvasGroup& g) { return interactable = g.interactable; });
    return interactable;
}

}  // namespace engine::ui
