#pragma once
// Implemented by a component that wants to hear that a press and release on it without a drag.
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
