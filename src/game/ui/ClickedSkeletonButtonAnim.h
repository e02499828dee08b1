#pragma once
// Press feedback for a button drawn as a skeletal UI graphic (the big play button): scales it by
// scaleFactor while held and recolours five slots of its skeleton between a normal and a pressed set.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {
class SkeletonGraphic;
class Slot;
}  // namespace engine

namespace game {

class ClickedSkeletonButtonAnim : public engine::Component,
                                  public engine::ui::IPointerDownHandler,
                                  public engine::ui::IPointerUpHandler,
                                  public engine::ui::IPointerExitHandler,
                                  public engine::ui::IPointerEnterHandler {
public:
    float scaleFactor = 0.9f;
    engine::Vec3 firstScale{1, 1, 1};
    bool clicked = false;
    engine::Color normalBackColor, normalFrontColor, pressedBackColor, pressedFrontColor;

    engine::SkeletonGraphic* buttonSkeleton = nullptr;
    engine::Slot* playButtonTop = nullptr;
    engine::Slot* playButtonBside2 = nullptr;
    engine::Slot* playButtonBside = nullptr;
    engine::Slot* playButtonB1 = nullptr;
    engine::Slot* playButtonB0 = nullptr;

    engine::Task SetSlotsColor(bool pressed);

    void OnCreate() override;
    void OnEnable() override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(engine::ui::PointerEventData& eventData) override;
    void OnPointerEnter(engine::ui::PointerEventData& eventData) override;

private:
    engine::Task FindSlotsWhenReady();
    void Press();
};

}  // namespace game
