/*
 * Sizes a rectangle to what its layout group or text prefers and tells LayoutChanges when the
 * fitter starts and stops.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutChanges.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void ContentSizeFitter::Fit() {
    auto* rect = Object().GetComponent<RectTransform>();
    if (!rect) return;
    Vec2 preferred = rect->Size();
    // A layout group wins over a text on the same object. With neither, preferred stays the
    // current size and nothing is written.
    if (auto* group = Object().GetComponent<LayoutGroup>()) preferred = group->PreferredSize();
    else if (auto* text = Object().GetComponent<Text>()) preferred = text->PreferredSize();
    Vec2 size = rect->Size();
    if (horizontalFit == FitMode::PreferredSize) size.x = preferred.x;
    if (verticalFit == FitMode::PreferredSize) size.y = preferred.y;
    if (size != rect->Size()) rect->SetSize(size);
}

void ContentSizeFitter::OnEnable() { LayoutChanges::PartStarted(*this); }
void ContentSizeFitter::OnDisable() { LayoutChanges::PartStopped(*this); }
void ContentSizeFitter::OnDestroy() { LayoutChanges::PartStopped(*this); }

}  // namespace engine::ui
