/*
 * Hands out component memory by moving a pointer through growing blocks, reusing freed pieces of
 * the same size class first. Each piece carries a header just before the component, and Free reads
 * it to choose between the owning store and the heap. A store must therefore outlive the
 * components taken from it. Freed pieces stay in their blocks, poisoned until they are reused.
 */
#include "engine/core/ComponentStore.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/core/MemoryPoison.h"

namespace engine {
namespace {
constexpr size_t kFirstBlock = size_t{16} << 10;

size_t RoundUp(size_t bytes, size_t step) { return (bytes + step - 1) / step * step; }
// Bytes before the header so that the component after it starts on the alignment's boundary.
size_t PaddingAt(const std::byte* at, size_t header, size_t alignment) {
    // With the position 32 past a 64 boundary and a 16-byte header, (64 - 48) % 64 gives 16. The
    // outer remainder turns a full step into 0 when it already fits.
    return (alignment - (reinterpret_cast<uintptr_t>(at) + header) % alignment) % alignment;
}
}  // namespace

void* ComponentStore::Allocate(size_t bytes, size_t alignment) {
    const bool wide = alignment > kAlignment;
    if (alignment > kLargestAlignment || RoundUp(bytes + sizeof(Header), kAlignment) > kLargestPiece)
        return AllocateLoose(bytes, alignment);
    // Counts header and component in steps of 16: 72 + 16 = 88 rounds up to 96, class 6.
    const size_t sizeClass = RoundUp(bytes + sizeof(Header), kAlignment) / kAlignment;
    // Wide pieces have their own lists, because a 16-aligned piece of the right size may not sit
    // on a 64 boundary.
    std::vector<std::vector<Header*>>& freed = freed_[wide ? 1 : 0];
    Header* header;
    if (sizeClass < freed.size() && !freed[sizeClass].empty()) {
        header = freed[sizeClass].back();
        freed[sizeClass].pop_back();
        // The header is opened first, since the next line reads the padding and size from it.
        ARENA_UNPOISON(header, sizeof(Header));
        ARENA_UNPOISON(reinterpret_cast<std::byte*>(header) - header->padding, header->bytes);
    } else {
        size_t padding = PaddingAt(next_, sizeof(Header), wide ? kLargestAlignment : kAlignment);
        size_t piece = padding + sizeClass * kAlignment;
        if (static_cast<size_t>(end_ - next_) < piece) {
            // The extra 64 bytes leave room for whatever padding the new block needs. Padding is
            // then worked out again because next_ has moved.
            Grow(sizeClass * kAlignment + kLargestAlignment);
            padding = PaddingAt(next_, sizeof(Header), wide ? kLargestAlignment : kAlignment);
            piece = padding + sizeClass * kAlignment;
        }
        ARENA_UNPOISON(next_, piece);
        header = new (next_ + padding) Header{this, static_cast<uint32_t>(piece), static_cast<uint16_t>(padding),
                                              static_cast<uint16_t>(wide)};
        next_ += piece;
    }
    ++inUse_;
    return header + 1;
}

void* ComponentStore::AllocateLoose(size_t bytes, size_t alignment) {
    alignment = std::max(alignment, kAlignment);
    // Puts the header right before the boundary: for alignment 64 the padding is 48, the header
    // fills 48 to 63 and the component starts at 64.
    const size_t padding = alignment > sizeof(Header) ? alignment - sizeof(Header) : 0;
    const size_t piece = RoundUp(padding + sizeof(Header) + bytes, alignment);
    auto* memory = static_cast<std::byte*>(::operator new(piece, std::align_val_t{alignment}));
    // A heap piece's header keeps the alignment it was asked with, as the heap wants it back.
    auto* header = new (memory + padding)
        Header{nullptr, static_cast<uint32_t>(alignment), static_cast<uint16_t>(padding), 0};
    return header + 1;
}

void ComponentStore::Free(void* memory) noexcept {
    if (!memory) return;
    Header* header = static_cast<Header*>(memory) - 1;
    if (header->store)
        header->store->Release(header);
    else
        ::operator delete(reinterpret_cast<std::byte*>(header) - header->padding, std::align_val_t{header->bytes});
}

void ComponentStore::Release(Header* header) {
    // Taking the padding off gives back the class used in Allocate: 96 / 16 = 6.
    const size_t sizeClass = (header->bytes - header->padding) / kAlignment;
    std::vector<std::vector<Header*>>& freed = freed_[header->wide];
    if (sizeClass >= freed.size()) freed.resize(sizeClass + 1);
    freed[sizeClass].push_back(header);
    // Poisoned last, as the header lies inside the piece and is read above.
    ARENA_POISON(reinterpret_cast<std::byte*>(header) - header->padding, header->bytes);
    --inUse_;
}

// Each block twice the last, up to the largest size; the largest sit on huge-page boundaries. What was
// left of the last block stays unused.
void ComponentStore::Grow(size_t atLeast) {
    size_t bytes = blocks_.Empty() ? kFirstBlock : std::min(blocks_.LastBytes() * 2, kLargestBlock);
    // A single request can exceed the planned size: a 16384-byte piece plus 64 makes the first
    // block 16448 bytes instead of 16384.
    bytes = std::max(bytes, RoundUp(atLeast, kLargestAlignment));
    next_ = blocks_.Add(bytes, bytes == kLargestBlock ? kLargestBlock : kLargestAlignment);
    end_ = next_ + bytes;
}

}  // namespace engine
