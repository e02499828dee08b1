#pragma once
// Implemented by a component that wants to hear that a drag moved.
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
