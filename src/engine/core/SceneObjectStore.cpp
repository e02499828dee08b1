/*
 * Hands out equal slots, freed ones first, then fresh ones carved from the newest block, and keeps
 * every slot not in use poisoned.
 */
#include "engine/core/SceneObjectStore.h"

#include <algorithm>
#include <new>

#include "engine/core/MemoryPoison.h"

namespace engine {
namespace {
constexpr size_t kFirstBlockSlots = 16;
}

SceneObjectStore::SceneObjectStore(size_t slotSize)
    : slotSize_((std::max(slotSize, sizeof(void*)) + kAlignment - 1) / kAlignment * kAlignment) {}

void* SceneObjectStore::Allocate() {
    void* slot;
    if (!freed_.empty()) {
        slot = freed_.back();
        freed_.pop_back();
    } else {
        // Both pointers start null, so the first call grows too; blocks hold whole slots, so next_
        // meets end_ exactly.
        if (next_ == end_) Grow();
        slot = next_;
        next_ += slotSize_;
    }
    ARENA_UNPOISON(slot, slotSize_);
    ++inUse_;
    return slot;
}

void SceneObjectStore::Free(void* slot) {
    ARENA_POISON(slot, slotSize_);
    freed_.push_back(slot);
    --inUse_;
}

// Each block twice the last, up to the largest size; the largest sit on huge-page boundaries.
void SceneObjectStore::Grow() {
    size_t bytes = blocks_.Empty() ? kFirstBlockSlots * slotSize_ : std::min(blocks_.LastBytes() * 2, kLargestBlock);
    // Trims to whole slots, at least one: with 448-byte slots, 2097152 becomes 4681 * 448 =
    // 2097088.
    bytes = std::max(bytes / slotSize_, size_t{1}) * slotSize_;
    // Trimming can leave a largest block just under the limit, so anything over half of it gets
    // the huge alignment.
    next_ = blocks_.Add(bytes, bytes * 2 > kLargestBlock ? kLargestBlock : kAlignment);
    end_ = next_ + bytes;
}

}  // namespace engine
