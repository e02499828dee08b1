/*
 * Allocates aligned blocks, poisoned until their user unpoisons parts of them, and frees them all
 * in the destructor.
 */
#include "engine/core/StoreBlocks.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

#include "engine/core/MemoryPoison.h"

namespace engine {

StoreBlocks::~StoreBlocks() {
    for (const Block& block : blocks_) {
        // Parts may still be poisoned here; the whole block is made addressable before the
        // allocator takes it back.
        ARENA_UNPOISON(block.data, block.reserved);
        std::free(block.data);
    }
}

std::byte* StoreBlocks::Add(size_t bytes, size_t alignment) {
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 reserve 128.
    const size_t reserved = (bytes + alignment - 1) / alignment * alignment;
    void* data = std::aligned_alloc(alignment, reserved);
    if (!data) throw std::bad_alloc();
    if (alignment == kHugeBlock) madvise(data, reserved, MADV_HUGEPAGE);
    ARENA_POISON(data, reserved);
    blocks_.push_back({static_cast<std::byte*>(data), bytes, reserved});
    return blocks_.back().data;
}

}  // namespace engine
