#pragma once
// The default skin's colour chooser: previous/next step through the palette, tint the preview and the
// swatch, and store the choice at once.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"

namespace engine {
class SceneObject;
}

namespace game {

class ColorSelector : public engine::Component {
public:
    engine::SceneObject* bodyColor = nullptr;        // swatch image
    engine::SceneObject* defaultSkinAnim = nullptr;  // preview of the default skin

    void OnEnable() override;

    void getNextColor();
    void getPrevColor();
    void SetSlotsColor(engine::Color color);
    engine::Task starter();

    int ColorId() const { return colorId_; }

private:
    void StepTo(int colorId);

    int colorId_ = 0;
    engine::Coroutine starter_;
};

}  // namespace game
