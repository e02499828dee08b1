#pragma once
// Implemented by a component that wants to hear that a drag ended.
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
