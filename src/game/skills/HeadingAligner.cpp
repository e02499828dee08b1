/*
 * Copies the source's rotation to its own object late in the frame, and stops doing so once the
 * trail has stopped, until enabled or told to follow again.
 */
#include "game/skills/HeadingAligner.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void HeadingAligner::OnEnable() { SetResting(false); }

void HeadingAligner::OnLateUpdate() {
    Align();
    if (trail && !trail->IsPlaying()) SetResting(true);
}

void HeadingAligner::Follow() {
    Align();
    SetResting(false);
}

void HeadingAligner::Align() {
    if (source) Object().SetRotation(source->Rotation());
}

}  // namespace game
