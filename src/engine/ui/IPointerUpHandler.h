#pragma once
// Implemented by a component that wants to hear that the pointer that went down on it was released (anywhere).
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
