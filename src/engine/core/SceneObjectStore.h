#pragma once
// Where a scene's objects live: equal slots on 64-byte boundaries, handed out in the order the objects
// are made, from blocks that grow with the scene. The objects of one prefab copy sit side by side in the
// order they were built, apart from components and buffers, so a walk up a parent chain reads a few
// neighbouring cache lines. A freed slot is used again, the last freed first.
#include <cstddef>
#include <vector>

#include "engine/core/StoreBlocks.h"

namespace engine {

class SceneObjectStore {
public:
    explicit SceneObjectStore(size_t slotSize);
    SceneObjectStore(const SceneObjectStore&) = delete;
    SceneObjectStore& operator=(const SceneObjectStore&) = delete;

    void* Allocate();
    void Free(void* slot);
    size_t SlotsInUse() const { return inUse_; }
    size_t SlotSize() const { return slotSize_; }

    static constexpr size_t kAlignment = 64;
    // Blocks grow up to this size; blocks of this size are asked to sit on huge pages.
    static constexpr size_t kLargestBlock = StoreBlocks::kHugeBlock;

private:
    void Grow();

    size_t slotSize_;
    StoreBlocks blocks_;  // of whole slots
    std::byte* next_ = nullptr;  // the first never used slot of the newest block
    std::byte* end_ = nullptr;
    std::vector<void*> freed_;
    size_t inUse_ = 0;
};

}  // namespace engine
