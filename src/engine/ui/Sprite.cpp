/*
 * Makes shared, read-only sprites from a drawing function with a given size or from an image,
 * whose pixel dimensions become the size.
 */
#include "engine/ui/Sprite.h"

#include "engine/image/Image.h"

namespace engine::ui {

std::shared_ptr<const Sprite> Sprite::Drawn(std::string name, std::function<void(Canvas2D&, const Rect&, Color)> draw,
                                            Vec2 size) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->draw = std::move(draw);
    s->size = size;
    return s;
}

std::shared_ptr<const Sprite> Sprite::FromImage(std::string name, std::shared_ptr<const engine::Image> image) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // Must come before the move below empties the pointer. A null image keeps the default size.
    if (image) s->size = {float(image->Width()), float(image->Height())};
    s->image = std::move(image);
    return s;
}

}  // namespace engine::ui
