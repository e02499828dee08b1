#pragma once
// A short list of the cache lines some work will read, noted where those addresses are at hand and
// fetched a step ahead of the work. Only where to fetch: the lines are never read through the note, so
// a note may outlive what it points at.
#include <cstddef>
#include <cstdint>

#include "engine/core/Prefetch.h"

namespace game {

template <size_t Lines>
class LineNote {
public:
    void Clear() { count_ = 0; }
    // Notes the line holding p; a full note takes no more. A line noted twice is fetched twice, which
    // costs less than looking for it.
    void Add(const void* p) {
        if (count_ < Lines) lines_[count_++] = p;
    }
    // Notes every line of the `bytes` bytes at p.
    void AddRange(const void* p, size_t bytes) {
        const auto first = reinterpret_cast<uintptr_t>(p) & ~uintptr_t{63};
        for (auto at = first, end = reinterpret_cast<uintptr_t>(p) + bytes; at < end; at += 64)
            Add(reinterpret_cast<const void*>(at));
    }
    void Fetch() const {
        for (uint32_t i = 0; i < count_; ++i) engine::Prefetch(lines_[i]);
    }
    size_t Size() const { return count_; }

private:
    const void* lines_[Lines];
    uint32_t count_ = 0;
};

}  // namespace game
