#pragma once
// The canvas's scaling rule, scale by reference width: one canvas unit is Screen width / reference
// width output pixels. The reference resolution is the UI design size (Screen's design size).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class CanvasScaler : public Component {
public:
    CanvasScaler();

    Vec2 referenceResolution;

    // Output pixels per canvas unit for the current output width.
    float ScaleFactor() const;
    // Design pixels to output pixels for a length (logo paddings, icon sizes).
    float ToPixels(float designPixels) const { return designPixels * ScaleFactor(); }
};

}  // namespace engine::ui
