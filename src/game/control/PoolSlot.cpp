/*
 * Mirrors a copy's active state into the shared free set: Bind records the current state, and the
 * enable and disable callbacks follow each later change.
 */
#include "game/control/PoolSlot.h"

#include "engine/core/SceneObject.h"

namespace game {

void PoolSlot::Bind(std::shared_ptr<FreeIndexSet> freeCopies, size_t index) {
    freeCopies_ = std::move(freeCopies);
    index_ = index;
    if (Object().ActiveInHierarchy())
        freeCopies_->Erase(index_);
    else
        freeCopies_->Insert(index_);
}

void PoolSlot::Unbind() { freeCopies_.reset(); }

void PoolSlot::OnEnable() {
    if (freeCopies_) freeCopies_->Erase(index_);
}

void PoolSlot::OnDisable() {
    if (freeCopies_) freeCopies_->Insert(index_);
}

void PoolSlot::OnDestroy() {
    // A destroyed copy must not be offered again.
    if (freeCopies_) freeCopies_->Erase(index_);
    freeCopies_.reset();
}

}  // namespace game
