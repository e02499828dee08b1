/*
 * Adds up scaled frame time and destroys the object on the first update that reaches the limit.
 */
#include "engine/audio/DestroyAfterDelay.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

void DestroyAfterDelay::OnUpdate() {
    elapsed_ += Time::Delta();
    if (elapsed_ >= seconds_) GetScene().Destroy(Object());
}

}  // namespace engine
