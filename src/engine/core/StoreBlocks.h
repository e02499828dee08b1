#pragma once
// The blocks a store hands its memory out of: each allocated on the boundary it asks for, those on 2 MiB
// boundaries asked to sit on huge pages, all marked unaddressable until handed out and freed with the store.
#include <cstddef>
#include <vector>

namespace engine {

class StoreBlocks {
public:
    static constexpr size_t kHugeBlock = size_t{2} << 20;

    StoreBlocks() = default;
    ~StoreBlocks();
    StoreBlocks(const StoreBlocks&) = delete;
    StoreBlocks& operator=(const StoreBlocks&) = delete;

    // A new block of at least `bytes` on a boundary of `alignment`; returns its start.
    std::byte* Add(size_t bytes, size_t alignment);
    bool Empty() const { return blocks_.empty(); }
    // What the newest block was asked for.
    size_t LastBytes() const { return blocks_.empty() ? 0 : blocks_.back().bytes; }

private:
    struct Block {
        std::byte* data;
        size_t bytes;
        size_t reserved;  // bytes rounded up to the block's alignment
    };
    std::vector<Block> blocks_;
};

}  // namespace engine
