#pragma once
// Keeps a world-space trail turned like another object (the sprint trail must leave the way the fighter
// faces while its own scale follows the fighter's size). The turn only shapes particles as they are
// emitted, so while the trail does not play the aligner rests; Follow() wakes it as the trail starts.
#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class HeadingAligner : public engine::Component {
public:
    engine::SceneObject* source = nullptr;
    // The trail the turn is for; without one the object is turned every frame.
    const engine::ParticleSystem* trail = nullptr;

    void OnEnable() override;
    void OnLateUpdate() override;
    // The trail has started: turn now, and every frame until it stops.
    void Follow();

private:
    void Align();
};

}  // namespace game
