#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutChanges.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::GetRectTransform() const { return Object().GetComponent<RectTransform>(); }

Color Graphic::DrawColor(float alpha) const {
    Color c = color * tint_;
    c.a *= alpha;
    return c;
}

void Graphic::OnEnable() { LayoutChanges::NoteShown(); }
void Graphic::OnDisable() { LayoutChanges::NoteShown(); }
void Graphic::OnDestroy() { LayoutChanges::NoteShown(); }

bool Graphic::Raycast(Vec2 canvasPoint) const {
    RectTransform* rect = GetRectTransform();
    return rect && rect->ContainsCanvasPoint(canvasPoint);
}

}  // namespace engine::ui
