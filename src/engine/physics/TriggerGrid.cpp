/*
 * Tracks circles by the grid cells they cover: Add, Move and Remove turn a circle into a cell
 * range with Span, then List and Unlist keep its id in the slots of a hash table. Circle records
 * stay in circles_ under a fixed id until removed, and freed ids are reused. A wide circle goes
 * into wide_ instead of the table. A slot counts as occupied only while it holds ids, so a slot
 * just taken must get an id at once, and one just emptied must be freed at once, or probing
 * breaks.
 */
#include "engine/physics/TriggerGrid.h"

#include <bit>
#include <cmath>

namespace engine {

// Any mapping that never decreases along an axis finds every overlapping pair, so a product and a
// truncation stand in for a division and a floor (NaN goes to the lowest cell).
TriggerGrid::Cells TriggerGrid::Span(Vec2 center, float radius) const {
    auto cell = [this](float v) {
        float scaled = v * inverseCell_;
        // The negated test also catches NaN. Both limits keep the cast inside int32_t, where an
        // out-of-range value would be undefined.
        if (!(scaled > -1.0e9f)) scaled = -1.0e9f;
        if (scaled > 1.0e9f) scaled = 1.0e9f;
        auto truncated = static_cast<int32_t>(scaled);
        // The cast rounds towards zero, so a negative fraction needs one less: -1.5 becomes -1,
        // then -2, while -2.0 stays -2.
        return truncated - (scaled < static_cast<float>(truncated) ? 1 : 0);
    };
    return {cell(center.x - radius), cell(center.y - radius), cell(center.x + radius), cell(center.y + radius)};
}

void TriggerGrid::Slot::Push(Id id) {
    if (count < kInline) {
        ids[count++] = id;
        return;
    }
    if (!more) more = std::make_unique<std::vector<Id>>();
    more->push_back(id);
    ++count;
}

// The id must be listed here, as the scan has no end check. The last id fills the gap, so order is
// not kept.
void TriggerGrid::Slot::Erase(Id id) {
    uint32_t i = 0;
    while (At(i) != id) ++i;
    Id last = At(count - 1);
    if (i < kInline)
        ids[i] = last;
    else
        (*more)[i - kInline] = last;
    if (count > kInline) more->pop_back();
    --count;
}

void TriggerGrid::PrefetchCells(const Cells& cells) const {
    // Counted in 64 bits because the clamped ends can be two billion cells apart.
    if (slots_.empty() || (static_cast<int64_t>(cells.x1) - cells.x0 + 1) * (static_cast<int64_t>(cells.y1) - cells.y0 + 1) > 9) return;
    for (int32_t x = cells.x0; x <= cells.x1; ++x)
        for (int32_t y = cells.y0; y <= cells.y1; ++y) engine::Prefetch(&slots_[Home(Key(x, y))]);
}

const TriggerGrid::Slot* TriggerGrid::Find(int32_t x, int32_t y) const {
    if (slots_.empty()) return nullptr;
    uint64_t key = Key(x, y);
    size_t mask = slots_.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        // A free slot ends the run: the key would have been put here. At least half the table is
        // free, so the loop ends.
        if (slot.count == 0) return nullptr;
        if (slot.key == key) return &slot;
    }
}

TriggerGrid::Slot& TriggerGrid::FindOrAdd(int32_t x, int32_t y) {
    // Growing comes before the probe, since it moves every slot. With 64 slots the 33rd key
    // triggers it; an empty table grows on the first call.
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    uint64_t key = Key(x, y);
    size_t mask = slots_.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.count == 0) {
            slot.key = key;
            ++used_;
            return slot;
        }
        if (slot.key == key) return slot;
    }
}

// An emptied slot leaves the table; the slots after it in its run move back so every key stays
// reachable from its home slot.
void TriggerGrid::Free(Slot& slot) {
    size_t mask = slots_.size() - 1;
    size_t hole = static_cast<size_t>(&slot - slots_.data());
    --used_;
    for (size_t i = (hole + 1) & mask; slots_[i].count != 0; i = (i + 1) & mask) {
        // With the hole at 5, an entry at 6 whose home is 6 stays, while one whose home is 5 moves
        // back.
        size_t home = Home(slots_[i].key);
        // Stays unless the hole lies cyclically between its home and where it is.
        bool stays = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (stays) continue;
        slots_[hole] = std::move(slots_[i]);
        // Moving a slot only copies its count, so the source is zeroed by hand to become the new
        // hole.
        slots_[i].count = 0;
        hole = i;
    }
}

void TriggerGrid::Grow() {
    std::vector<Slot> old = std::move(slots_);
    size_t size = old.empty() ? 64 : old.size() * 2;
    slots_ = std::vector<Slot>(size);
    // Home keeps the top bits of the product: 64 slots give a shift of 58, leaving six bits, 0 to
    // 63.
    shift_ = 64 - std::countr_zero(size);
    size_t mask = size - 1;
    for (Slot& from : old) {
        if (from.count == 0) continue;
        size_t i = Home(from.key);
        while (slots_[i].count != 0) i = (i + 1) & mask;
        slots_[i] = std::move(from);
    }
}

// Lists the circle in the cells of `cells` that are not in `except`.
void TriggerGrid::List(Id id, const Cells& cells, const Cells& except) {
    for (int32_t x = cells.x0; x <= cells.x1; ++x)
        for (int32_t y = cells.y0; y <= cells.y1; ++y) {
            // A default Cells runs from 0 to -1, so nothing is skipped for it.
            if (x >= except.x0 && x <= except.x1 && y >= except.y0 && y <= except.y1) continue;
            FindOrAdd(x, y).Push(id);
        }
}

// Takes the circle out of the cells of `cells` that are not in `except`.
void TriggerGrid::Unlist(Id id, const Cells& cells, const Cells& except) {
    for (int32_t x = cells.x0; x <= cells.x1; ++x)
        for (int32_t y = cells.y0; y <= cells.y1; ++y) {
            if (x >= except.x0 && x <= except.x1 && y >= except.y0 && y <= except.y1) continue;
            // The range must be the one the circle was listed under, so that the slot exists.
            Slot& slot = *const_cast<Slot*>(Find(x, y));
            slot.Erase(id);
            // Free may shift other slots into this one, so the reference is not used afterwards.
            if (slot.count == 0) Free(slot);
        }
}

TriggerGrid::Id TriggerGrid::Add(const Circle& circle) {
    Id id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
        circles_[id] = circle;
    } else {
        id = static_cast<Id>(circles_.size());
        circles_.push_back(circle);
    }
    Circle& c = circles_[id];
    c.used = true;
    c.cells = Span(c.center, c.radius);
    c.wide = Wide(c.cells);
    if (c.wide)
        wide_.push_back(id);
    else
        List(id, c.cells, Cells{});
    return id;
}

void TriggerGrid::Move(Id id, Vec2 center, float radius) {
    Circle& c = circles_[id];
    c.center = center;
    c.radius = radius;
    Cells span = Span(center, radius);
    // Centre and radius are already stored, since searches read them even when the cells stay the
    // same.
    if (span == c.cells) return;
    Cells old = c.cells;
    c.cells = span;
    bool wide = Wide(span);
    if (!c.wide && !wide) {
        // Cells in both ranges are left alone: going from columns 0-1 to 1-2 touches only 0 and 2.
        Unlist(id, old, span);
        List(id, span, old);
        return;
    }
    if (c.wide == wide) return;
    c.wide = wide;
    if (wide) {
        Unlist(id, old, Cells{});
        wide_.push_back(id);
    } else {
        std::erase(wide_, id);
        List(id, span, Cells{});
    }
}

void TriggerGrid::Remove(Id id) {
    if (circles_[id].wide)
        std::erase(wide_, id);
    else
        Unlist(id, circles_[id].cells, Cells{});
    // Clears `used`, which a wide search checks as it walks every record.
    circles_[id] = Circle{};
    free_.push_back(id);
}

}  // namespace engine
