/*
 * Tests a point against the enabled masks above an object, starting at its parent, so an object's
 * own mask does not clip it; with no masks the point passes.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool RectMask2D::PassesMasks(const SceneObject& object, Vec2 canvasPoint) {
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) {
        auto* mask = o->GetComponent<RectMask2D>();
        if (!mask || !mask->Enabled()) continue;
        auto* rect = o->GetComponent<RectTransform>();
        if (rect && !rect->ContainsCanvasPoint(canvasPoint)) return false;
    }
    return true;
}

}  // namespace engine::ui
