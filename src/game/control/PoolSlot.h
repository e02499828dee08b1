#pragma once
// Sits on each copy of an object pool and keeps the pool's set of free copies up to date: a copy is
// free from the moment it stops being active until it is active again.
#include <cstddef>
#include <memory>

#include "engine/core/Component.h"
#include "game/control/FreeIndexSet.h"

namespace game {

class PoolSlot : public engine::Component {
public:
    // Binds the copy to its place in a pool's list; the slot and the pool share the set.
    void Bind(std::shared_ptr<FreeIndexSet> freeCopies, size_t index);
    void Unbind();
    bool BoundTo(const FreeIndexSet* freeCopies) const { return freeCopies && freeCopies_.get() == freeCopies; }
    bool Unbound() const { return !freeCopies_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<FreeIndexSet> freeCopies_;
    size_t index_ = 0;
};

}  // namespace game
