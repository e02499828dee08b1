/*
 * Recomputes the label's font size from its rectangle's current height at each late update.
 */
#include "game/match/HeightFitText.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void HeightFitText::OnLateUpdate() {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    auto* text = GetComponent<engine::ui::Text>();
    if (!rect || !text) return;
    // At 0.8, height 50 gives 40; a result of zero keeps the last size.
    int size = static_cast<int>(std::lround(rect->Size().y * fontPerHeight));
    if (size > 0) text->fontSize = size;
}

}  // namespace game
