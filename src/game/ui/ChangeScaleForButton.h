#pragma once
// Shrinks (or grows) a button by scaleFactor while a finger holds it; a held finger that slides off and
// back on shows the pressed size again.
#include "engine/core/Component.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace game {

class ChangeScaleForButton : public engine::Component,
                             public engine::ui::IPointerDownHandler,
                             public engine::ui::IPointerUpHandler,
                             public engine::ui::IPointerExitHandler,
                             public engine::ui::IPointerEnterHandler {
public:
    float scaleFactor = 0.9f;
    bool clicked = false;

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(engine::ui::PointerEventData& eventData) override;
    void OnPointerEnter(engine::ui::PointerEventData& eventData) override;

private:
    void Shrink();
};

}  // namespace game
