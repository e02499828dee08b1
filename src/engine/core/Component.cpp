/*
 * Carries a component's own state changes over to its scene: memory comes from the scene's store
 * or the heap, enabling and resting relist it for the frame phases, and sequences go to the
 * scene's scheduler with the component as owner. Before it is attached to an object, enabling and
 * resting only set flags.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

void* Component::operator new(std::size_t bytes, Scene& scene) { return scene.componentStore_.Allocate(bytes); }
void* Component::operator new(std::size_t bytes, std::align_val_t alignment, Scene& scene) {
    return scene.componentStore_.Allocate(bytes, static_cast<size_t>(alignment));
}
void* Component::operator new(std::size_t bytes) { return ComponentStore::AllocateLoose(bytes); }
void* Component::operator new(std::size_t bytes, std::align_val_t alignment) {
    return ComponentStore::AllocateLoose(bytes, static_cast<size_t>(alignment));
}
void Component::operator delete(void* memory, Scene&) noexcept { ComponentStore::Free(memory); }
void Component::operator delete(void* memory, std::align_val_t, Scene&) noexcept { ComponentStore::Free(memory); }
void Component::operator delete(void* memory) noexcept { ComponentStore::Free(memory); }
void Component::operator delete(void* memory, std::align_val_t) noexcept { ComponentStore::Free(memory); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The lists are brought up to date before the call-back runs, so a call-back that toggles the
    // component again starts from a settled state.
    if (object_) GetScene().Relist(*this);
    // Until the object is created and active only the flag changes, with no call-back.
    if (!created_ || destroyed_ || !objectActive_) return;
    if (enabled)
        OnEnable();
    else
        OnDisable();
}

void Component::SetResting(bool resting) {
    // Comes before the early return, so asking a resting component to rest again still drops its
    // timed wake.
    if (wakeFrame_ != 0) GetScene().CancelWake(*this);
    if (resting_ == resting) return;
    resting_ = resting;
    if (object_) GetScene().Relist(*this);
}

bool Component::UpdatePassed() const { return object_ && GetScene().UpdatePassed(*this); }

void Component::RestUntilFrame(int64_t frame) {
    const int64_t now = Time::Frame();
    SetResting(frame > now);
    // Must follow SetResting, which would cancel the wake. At frame 100, a request for frame 1000
    // is filed for 355.
    if (frame > now && object_) GetScene().WakeAt(*this, std::min(frame, now + kMaxRestFrames));
}

Coroutine Component::StartCoroutine(Task task) {
    if (destroyed_ || !objectActive_) return {};  // inactive objects run no sequences
    return GetScene().Coroutines().Start(this, std::move(task));
}

void Component::StopCoroutine(Coroutine& routine) { routine.Stop(); }

void Component::StopAllCoroutines() { GetScene().Coroutines().StopAll(this); }

void Component::RestartCoroutine(Coroutine& slot, Task task) {
    slot.Stop();
    // On an inactive object the old sequence still stops and the slot is left holding an empty
    // handle.
    slot = StartCoroutine(std::move(task));
}

}  // namespace engine
