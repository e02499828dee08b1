#pragma once
// Base of everything the UI draws (images, texts, skeleton graphics): a colour, whether it takes
// pointer hits, and a draw call in the object's local units. The UI pass draws graphics in hierarchy
// order (children over parents, later siblings over earlier ones) and the event system hits the
// top-most one whose rectangle holds the pointer.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    // A colour multiplied over `color` by selectables (pressed/disabled tints).
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color DrawColor(float alpha) const;

    // Whether a canvas point hits this graphic (default: inside its rectangle).
    virtual bool Raycast(Vec2 canvasPoint) const;
    virtual void Draw(UiDrawContext& context) const = 0;

    // Shown, hidden, added or removed: counted in LayoutChanges::ShownCount().
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    Color tint_ = Color::White();
    mutable RectTransform* rect_ = nullptr;
    mutable uint64_t rectAt_ = 0;  // LayoutChanges::SizeCount() when rect_ was looked up
};

}  // namespace engine::ui
