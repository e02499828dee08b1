/*
 * Computes output pixels per canvas unit from the output width, or 1 when the reference width is
 * not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/render/Screen.h"

namespace engine::ui {

CanvasScaler::CanvasScaler() : referenceResolution(Screen::DesignSize()) {}

float CanvasScaler::ScaleFactor() const {
    return referenceResolution.x > 0 ? float(Screen::Width()) / referenceResolution.x : 1.0f;
}

}  // namespace engine::ui
