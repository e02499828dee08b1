#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutChanges.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// A rectangle made, freed or shown or hidden moves LayoutChanges::SizeCount(); one marked for removal
// while hidden is still there to be asked.
RectTransform* Graphic::GetRectTransform() const {
    if (rectAt_ != LayoutChanges::SizeCount() || (rect_ && rect_->IsDestroyed())) {
        rect_ = Object().GetComponent<RectTransform>();
        rectAt_ = LayoutChanges::SizeCount();
    }
    return rect_;
}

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
