#pragma once
// Implemented by a component that wants to hear that a pointer moved onto it (or a finger touched it).
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
