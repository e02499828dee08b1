#pragma once
// Implemented by a component that wants to hear that a pointer went down over it.
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
