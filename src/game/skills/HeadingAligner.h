#pragma once
// Keeps its object turned like another one (a trail effect that must point the way the fighter faces
// while its own scale follows the fighter's size).
#include "engine/core/Component.h"

namespace game {

class HeadingAligner : public engine::Component {
public:
    engine::SceneObject* source = nullptr;

    void OnLateUpdate() override;
};

}  // namespace game
