#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine::ui {

float CanvasGroup::AlphaOf(const SceneObject& object) {
    float a = 1;
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->blocksRaycasts) return false;
    return true;
}

bool CanvasGroup::Interactable(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->interactable) return false;
    return true;
}

}  // namespace engine::ui
