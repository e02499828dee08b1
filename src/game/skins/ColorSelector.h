#pragma once
// The default skin's colour chooser: previous/next step through the palette, tint the preview and the
// swatch, and store the choice at once. A stored index beyond the palette (a shorter palette than the
// one it was chosen from) tints nothing, and the next step lands back inside the palette.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"

namespace engine {
class SkeletonGraphic;
class Slot;
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

class ColorSelector : public engine::Component {
public:
    engine::ui::Image* bodyColor = nullptr;             // swatch
    engine::SkeletonGraphic* defaultSkinAnim = nullptr;  // preview of the default skin

    void OnEnable() override;

    void getNextColor();
    void getPrevColor();
    void SetSlotsColor(engine::Color color);
    engine::Task starter();

    int ColorId() const { return colorId_; }

private:
    void StepTo(int colorId);

    int colorId_ = 0;
    std::vector<engine::Slot*> tintedSlots_;
    engine::Coroutine starter_;
};

}  // namespace game
