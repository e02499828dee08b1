#include "engine/core/SceneObjectStore.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/core/MemoryPoison.h"

namespace engine {
namespace {
constexpr size_t kFirstBlockSlots = 16;
}

SceneObjectStore::SceneObjectStore(size_t slotSize)
    : slotSize_((std::max(slotSize, sizeof(void*)) + kAlignment - 1) / kAlignment * kAlignment) {}

SceneObjectStore::~SceneObjectStore() {
    for (const Block& block : blocks_) {
        ARENA_UNPOISON(block.data, block.reserved);
        std::free(block.data);
    }
}

void* SceneObjectStore::Allocate() {
    void* slot;
    if (!freed_.empty()) {
        slot = freed_.back();
        freed_.pop_back();
    } else {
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
    size_t bytes = blocks_.empty() ? kFirstBlockSlots * slotSize_ : std::min(blocks_.back().bytes * 2, kLargestBlock);
    bytes = std::max(bytes / slotSize_, size_t{1}) * slotSize_;
    size_t alignment = bytes * 2 > kLargestBlock ? kLargestBlock : kAlignment;
    size_t reserved = (bytes + alignment - 1) / alignment * alignment;
    void* data = std::aligned_alloc(alignment, reserved);
    if (!data) throw std::bad_alloc();
    if (alignment == kLargestBlock) madvise(data, reserved, MADV_HUGEPAGE);
    blocks_.push_back({static_cast<std::byte*>(data), bytes, reserved});
    next_ = blocks_.back().data;
    end_ = next_ + bytes;
    ARENA_POISON(next_, reserved);
}

}  // namespace engine
