#pragma once
// Per-child layout settings: leave this child out of its parent's layout group.
#include "engine/core/Component.h"

namespace engine::ui {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
};

}  // namespace engine::ui
