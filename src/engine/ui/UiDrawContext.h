#pragma once
// What a graphic needs to draw itself: the canvas to draw on, already transformed so that drawing
// units are the graphic's local units (origin at its pivot, y up), and the alpha of its canvas groups.
namespace engine {
class Canvas2D;
}

namespace engine::ui {

struct UiDrawContext {
    Canvas2D& canvas;
    float alpha = 1;
};

}  // namespace engine::ui
