#pragma once
// A one-time "new" marker: the first time it is shown it stays and stores its id; from then on it
// hides itself.
#include <string>

#include "engine/core/Component.h"

namespace game {

class NewIconScript : public engine::Component {
public:
    std::string uniqId;

    void OnEnable() override;
};

}  // namespace game
