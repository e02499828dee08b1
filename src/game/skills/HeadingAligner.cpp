#include "game/skills/HeadingAligner.h"

#include "engine/core/SceneObject.h"

namespace game {

void HeadingAligner::OnLateUpdate() {
    if (source) Object().SetRotation(source->Rotation());
}

}  // namespace game
