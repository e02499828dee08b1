#pragma once
// A world renderer whose drawing is a function: for one-off world drawing (floors, trails, debug) without
// a new class. `bounds` are local units and decide visibility.
#include <functional>

#include "engine/render/Renderer2D.h"

namespace engine {

class CustomRenderer : public Renderer2D {
public:
    std::function<void(Canvas2D&)> draw;  // draws in the object's local units
    Rect bounds{-0.5f, -0.5f, 1, 1};

    Rect LocalBounds() const override { return bounds; }
    void Draw(Canvas2D& canvas) override {
        if (draw) draw(canvas);
    }
};

}  // namespace engine
