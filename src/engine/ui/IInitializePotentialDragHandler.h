#pragma once
// Implemented by a component that wants to hear that a press that may become a drag (set useDragThreshold here).
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
