#pragma once
// The trigger circles, kept in a uniform grid of square cells: each circle is listed in every cell its
// bounding box covers, so two circles that overlap share a cell. What a contact test needs of a circle
// sits in one dense array; the cells are an open-addressing table (linear probing) of cell keys to the
// ids listed there, the first few held in the slot itself. Moving a circle costs nothing until it
// crosses into other cells; a cell left empty leaves the table. A circle too wide for the cells (an
// unbounded radius, say) is kept apart: every search meets it, and its own search meets every circle.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefetch.h"

namespace engine {

class CircleCollider2D;

class TriggerGrid {
public:
    using Id = uint32_t;
    static constexpr Id kNone = UINT32_MAX;

    // The cells a circle covers (inclusive ranges).
    struct Cells {
        int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const Cells&) const = default;
    };
    // One cache line: a search reads all of it for every circle it meets.
    struct alignas(64) Circle {
        Vec2 center;
        float radius = 0;
        uint16_t category = 0, mask = 0;
        bool moves = false;  // on a dynamic or kinematic body
        bool used = false;   // set while listed
        bool wide = false;   // kept apart from the cells
        const void* owner = nullptr;  // circles of one body never touch; null for none
        uint64_t serial = 0;
        CircleCollider2D* collider = nullptr;
        Cells cells;
    };
    static_assert(sizeof(void*) != 8 || sizeof(Circle) == 64);

    explicit TriggerGrid(float cellSize = 4) : inverseCell_(1 / cellSize) {}

    // Lists a circle (its cells are worked out here) and returns its id.
    Id Add(const Circle& circle);
    // Puts a listed circle at its new place and size.
    void Move(Id id, Vec2 center, float radius);
    void Remove(Id id);
    Circle& operator[](Id id) { return circles_[id]; }
    const Circle& operator[](Id id) const { return circles_[id]; }

    Cells Span(Vec2 center, float radius) const;
    // Asks the cache for a circle's record, or for the first slots of the cells a search will look up.
    void Prefetch(Id id) const { engine::Prefetch(&circles_[id]); }
    void PrefetchCells(const Cells& cells) const;
    // Calls visit(id) for every listed circle sharing a cell with `cells`, each once (in the first cell
    // both cover), `self` left out.
    template <class Visit>
    void ForEachNear(const Cells& cells, Id self, Visit&& visit) const;

private:
    // Half a cache line: a probe reads one line.
    struct alignas(32) Slot {
        static constexpr uint32_t kInline = 3;
        uint64_t key = 0;
        uint32_t count = 0;  // 0: the slot is free
        Id ids[kInline] = {};
        std::unique_ptr<std::vector<Id>> more;  // ids past the first few
        Id At(uint32_t i) const { return i < kInline ? ids[i] : (*more)[i - kInline]; }
        void Push(Id id);
        void Erase(Id id);
    };
    static_assert(sizeof(void*) != 8 || sizeof(Slot) == 32);
    static constexpr int64_t kMaxCells = 1024;
    static bool Wide(const Cells& c) {
        return (static_cast<int64_t>(c.x1) - c.x0 + 1) * (static_cast<int64_t>(c.y1) - c.y0 + 1) > kMaxCells;
    }
    static uint64_t Key(int32_t x, int32_t y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    const Slot* Find(int32_t x, int32_t y) const;
    Slot& FindOrAdd(int32_t x, int32_t y);
    void Free(Slot& slot);
    void Grow();
    void List(Id id, const Cells& cells, const Cells& except);
    void Unlist(Id id, const Cells& cells, const Cells& except);

    float inverseCell_;
    std::vector<Circle> circles_;
    std::vector<Id> free_;
    std::vector<Id> wide_;
    std::vector<Slot> slots_;  // a power of two long, at most half used
    size_t used_ = 0;
    int shift_ = 64;
};

template <class Visit>
void TriggerGrid::ForEachNear(const Cells& cells, Id self, Visit&& visit) const {
    if (Wide(cells)) {
        for (Id id = 0; id < circles_.size(); ++id)
            if (id != self && circles_[id].used) visit(id);
        return;
    }
    for (Id id : wide_)
        if (id != self) visit(id);
    for (int32_t x = cells.x0; x <= cells.x1; ++x)
        for (int32_t y = cells.y0; y <= cells.y1; ++y) {
            const Slot* slot = Find(x, y);
            if (!slot) continue;
            for (uint32_t i = 0; i < slot->count; ++i) {
                Id id = slot->At(i);
                if (id == self) continue;
                const Cells& other = circles_[id].cells;
                // Met in every cell both cover: only the first counts.
                if (x != std::max(cells.x0, other.x0) || y != std::max(cells.y0, other.y0)) continue;
                visit(id);
            }
        }
}

}  // namespace engine
