#pragma once
// Where a scene's components live: one run of memory handed out in the order the components are added,
// so the components of one prefab copy sit side by side in the order they were built, on blocks that
// grow with the scene (the largest on huge pages). A freed piece goes back to a list of its size and is
// used again, the last freed first. Each piece starts with a small header naming its store, so a
// component can be freed without its scene at hand; components made outside a scene use the heap.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/StoreBlocks.h"

namespace engine {

class ComponentStore {
public:
    ComponentStore() = default;
    ComponentStore(const ComponentStore&) = delete;
    ComponentStore& operator=(const ComponentStore&) = delete;

    // `bytes` for one component on a boundary of `alignment` (16 or 64 bytes).
    void* Allocate(size_t bytes, size_t alignment = kAlignment);
    // From the heap, for a component made outside any scene; Free gives it back there.
    static void* AllocateLoose(size_t bytes, size_t alignment = kAlignment);
    // Frees memory from either Allocate, whichever store it came from.
    static void Free(void* memory) noexcept;
    size_t PiecesInUse() const { return inUse_; }

    static constexpr size_t kAlignment = 16;
    static constexpr size_t kLargestAlignment = 64;
    static constexpr size_t kLargestBlock = StoreBlocks::kHugeBlock;
    // Larger components come from the heap.
    static constexpr size_t kLargestPiece = size_t{16} << 10;

private:
    // Just before the component. A piece is the padding up to its alignment, the header and the component.
    struct alignas(kAlignment) Header {
        ComponentStore* store;  // nullptr: from the heap
        uint32_t bytes;         // the whole piece
        uint16_t padding;       // from the piece's start to the header
        uint16_t wide;          // 1: aligned to the largest alignment
    };
    void Grow(size_t atLeast);
    void Release(Header* header);

    StoreBlocks blocks_;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    std::vector<std::vector<Header*>> freed_[2];  // by alignment (16, 64), then by size in steps of 16
    size_t inUse_ = 0;
};

}  // namespace engine
