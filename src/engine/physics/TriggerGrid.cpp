#include "engine/physics/TriggerGrid.h"

#include <bit>
#include <cmath>

namespace engine {

TriggerGrid::Cells TriggerGrid::Span(Vec2 center, float radius) const {
    auto cell = [this](float v) {
        return static_cast<int32_t>(std::clamp(std::floor(v / cellSize_), -1.0e9f, 1.0e9f));
    };
    return {cell(center.x - radius), cell(center.y - radius), cell(center.x + radius), cell(center.y + radius)};
}

const TriggerGrid::Slot* TriggerGrid::Find(int32_t x, int32_t y) const {
    if (slots_.empty()) return nullptr;
    uint64_t key = Key(x, y);
    size_t mask = slots_.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.used) return nullptr;
        if (slot.key == key) return &slot;
    }
}

TriggerGrid::Slot& TriggerGrid::FindOrAdd(int32_t x, int32_t y) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    uint64_t key = Key(x, y);
    size_t mask = slots_.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.used && slot.key == key) return slot;
        if (!slot.used) {
            slot.used = true;
            slot.key = key;
            ++used_;
            return slot;
        }
    }
}

void TriggerGrid::Grow() {
    std::vector<Slot> old = std::move(slots_);
    size_t size = old.empty() ? 64 : old.size() * 2;
    slots_ = std::vector<Slot>(size);
    shift_ = 64 - std::countr_zero(size);
    size_t mask = size - 1;
    for (Slot& from : old) {
        if (!from.used) continue;
        size_t i = Home(from.key);
        while (slots_[i].used) i = (i + 1) & mask;
        slots_[i] = std::move(from);
    }
}

// Lists the circle in the cells of `cells` that are not in `except`.
void TriggerGrid::List(Id id, const Cells& cells, const Cells& except) {
    for (int32_t x = cells.x0; x <= cells.x1; ++x)
        for (int32_t y = cells.y0; y <= cells.y1; ++y) {
            if (x >= except.x0 && x <= except.x1 && y >= except.y0 && y <= except.y1) continue;
            FindOrAdd(x, y).ids.push_back(id);
        }
}

// Takes the circle out of the cells of `cells` that are not in `except`.
void TriggerGrid::Unlist(Id id, const Cells& cells, const Cells& except) {
    for (int32_t x = cells.x0; x <= cells.x1; ++x)
        for (int32_t y = cells.y0; y <= cells.y1; ++y) {
            if (x >= except.x0 && x <= except.x1 && y >= except.y0 && y <= except.y1) continue;
            std::vector<Id>& ids = const_cast<Slot*>(Find(x, y))->ids;
            *std::find(ids.begin(), ids.end(), id) = ids.back();
            ids.pop_back();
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
    c.cells = Span(c.center, c.radius);
    List(id, c.cells, Cells{});
    return id;
}

void TriggerGrid::Move(Id id, Vec2 center, float radius) {
    Circle& c = circles_[id];
    c.center = center;
    c.radius = radius;
    Cells span = Span(center, radius);
    if (span == c.cells) return;
    Cells old = c.cells;
    c.cells = span;
    Unlist(id, old, span);
    List(id, span, old);
}

void TriggerGrid::Remove(Id id) {
    Unlist(id, circles_[id].cells, Cells{});
    circles_[id] = Circle{};
    free_.push_back(id);
}

}  // namespace engine
