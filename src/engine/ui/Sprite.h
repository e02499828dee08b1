#pragma once
// A picture a UI image shows: drawn by code into a rectangle (icons, badges) or a pixel image
// (screenshots). Images share sprites through shared pointers; an image without a sprite draws its shape.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {
class Canvas2D;
class Image;
}  // namespace engine

namespace engine::ui {

struct Sprite {
    std::string name;
    // Draws into `rect` (local units, y up) tinted by `tint`.
    std::function<void(Canvas2D&, const Rect&, Color tint)> draw;
    std::shared_ptr<const engine::Image> image;  // used when there is no draw function
    Vec2 size{100, 100};                         // natural size (preserve-aspect and native size)

    static std::shared_ptr<const Sprite> Drawn(std::string name, std::function<void(Canvas2D&, const Rect&, Color)> draw,
                                               Vec2 size = {100, 100});
    static std::shared_ptr<const Sprite> FromImage(std::string name, std::shared_ptr<const engine::Image> image);
};

}  // namespace engine::ui
