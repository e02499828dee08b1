#pragma once
// Implemented by a component that wants to hear that the pointer pressed on it moved past the drag threshold.
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
