#include "game/fighter/RestingPieces.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighter/Piece.h"

namespace game {

// Each frame, before any piece runs: the pieces the camera may see and those whose age passes the
// recycle age this frame are woken (counted up to the last frame, so that they count this one
// themselves); the clocks of those still resting take this frame's time.
void RestingPieces::OnUpdate() {
    openedThisFrame_.clear();
    WakeNearView();
    WakeOldAndAge();
    ++ticks_;
    tickFrame_ = engine::Time::Frame();
}

void RestingPieces::OnDisable() {
    for (size_t i = 0; i < clockPieces_.size(); ++i)
        while (!clockPieces_[i].empty()) Release(*clockPieces_[i].back(), ages_[i]);
    ages_.clear();
    clockPieces_.clear();
    freeClocks_.clear();
    openedThisFrame_.clear();
    grid_ = {};
    hasView_ = false;
}

float RestingPieces::AgeOf(const Piece& piece) const { return ages_[piece.clock_]; }

bool RestingPieces::Rest(Piece& piece) {
    // Only a keeper that has run this frame can count the piece's next frames.
    if (tickFrame_ != engine::Time::Frame() || !IsActiveAndEnabled()) return false;
    if (piece.Asleep() || piece.moving_ || !piece.sprt || piece.onScreen_ || piece.age_ > Piece::kRecycleAge)
        return false;
    // Near the view already with the reach known so far: it stays awake, whatever its own reach.
    const engine::Vec2 p = piece.Object().Position().xy();
    if (hasView_ && InRange(NearViewCells(), p)) return false;
    const engine::Rect b = piece.sprt->WorldBounds();
    const float reach = std::max({p.x - b.x, b.x + b.w - p.x, p.y - b.y, b.y + b.h - p.y}) * 1.001f + 0.01f;
    if (reach > reach_) {
        reach_ = reach;
        if (hasView_ && InRange(NearViewCells(), p)) return false;
    }
    if (!(std::fabs(p.x) < kFarthest && std::fabs(p.y) < kFarthest) || !Fits(CellOf(p.x), CellOf(p.y))) return false;

    size_t index = ages_.size();
    for (size_t opened : openedThisFrame_)
        if (!clockPieces_[opened].empty() && ages_[opened] == piece.age_) index = opened;
    if (index == ages_.size()) {
        if (!freeClocks_.empty()) {
            index = freeClocks_.back();
            freeClocks_.pop_back();
        } else {
            ages_.emplace_back();
            clockPieces_.emplace_back();
        }
        ages_[index] = piece.age_;
        openedThisFrame_.push_back(index);
    }
    std::vector<Piece*>& clock = clockPieces_[index];
    piece.clock_ = index;
    piece.clockSlot_ = clock.size();
    clock.push_back(&piece);

    piece.cellX_ = CellOf(p.x);
    piece.cellY_ = CellOf(p.y);
    std::vector<Piece*>& cell = CellAt(piece.cellX_, piece.cellY_);
    piece.cellSlot_ = cell.size();
    cell.push_back(&piece);

    piece.restTick_ = ticks_;
    piece.SetResting(true);
    ++resting_;
    return true;
}

void RestingPieces::Wake(Piece& piece) {
    if (!piece.Asleep()) return;
    LeaveCell(piece);
    Release(piece, ages_[piece.clock_]);
}

void RestingPieces::Release(Piece& piece, float age) {
    LeaveClock(piece);
    --resting_;
    piece.Resume(age, ticks_ - piece.restTick_, tickFrame_);
}

void RestingPieces::LeaveClock(Piece& piece) {
    std::vector<Piece*>& clock = clockPieces_[piece.clock_];
    Piece* last = clock.back();
    clock[piece.clockSlot_] = last;
    last->clockSlot_ = piece.clockSlot_;
    clock.pop_back();
    if (clock.empty()) FreeClock(piece.clock_);
}

void RestingPieces::FreeClock(size_t clock) {
    ages_[clock] = -std::numeric_limits<float>::infinity();
    freeClocks_.push_back(clock);
}

void RestingPieces::LeaveCell(Piece& piece) {
    std::vector<Piece*>& cell = CellAt(piece.cellX_, piece.cellY_);
    Piece* last = cell.back();
    cell[piece.cellSlot_] = last;
    last->cellSlot_ = piece.cellSlot_;
    cell.pop_back();
}

void RestingPieces::WakeOldAndAge() {
    // The same sum the piece makes: its age passes the recycle age in the frame it would look.
    const float dt = engine::Time::Delta();
    for (size_t i = 0; i < ages_.size(); ++i) {
        const float next = ages_[i] + dt;
        if (!(next > Piece::kRecycleAge)) {
            ages_[i] = next;
            continue;
        }
        const float age = ages_[i];
        std::vector<Piece*>& clock = clockPieces_[i];
        while (!clock.empty()) {
            Piece& piece = *clock.back();
            LeaveCell(piece);
            Release(piece, age);
        }
    }
}

void RestingPieces::WakeNearView() {
    engine::Camera* camera = engine::Camera::Main();
    hasView_ = camera && &camera->GetScene() == &GetScene();
    if (!hasView_) return;
    view_ = camera->ViewRect();
    if (resting_ == 0) return;
    const CellRange range = NearViewCells();
    auto wakeCell = [this](std::vector<Piece*>& cell) {
        while (!cell.empty()) {
            Piece& piece = *cell.back();
            cell.pop_back();
            Release(piece, ages_[piece.clock_]);
        }
    };
    const int64_t x0 = std::max(range.x0, grid_.x0), x1 = std::min(range.x1, grid_.x0 + grid_.width - 1);
    const int64_t y0 = std::max(range.y0, grid_.y0), y1 = std::min(range.y1, grid_.y0 + grid_.height - 1);
    for (int64_t cy = y0; cy <= y1; ++cy)
        for (int64_t cx = x0; cx <= x1; ++cx) wakeCell(CellAt(cx, cy));
}

std::vector<Piece*>& RestingPieces::CellAt(int64_t cx, int64_t cy) {
    if (cx < grid_.x0 || cy < grid_.y0 || cx >= grid_.x0 + grid_.width || cy >= grid_.y0 + grid_.height) GrowTo(cx, cy);
    return grid_.cells[static_cast<size_t>((cy - grid_.y0) * grid_.width + (cx - grid_.x0))];
}

// Whether the grid, grown over this cell, stays a reasonable size.
bool RestingPieces::Fits(int64_t cx, int64_t cy) const {
    const int64_t x0 = std::min(grid_.width ? grid_.x0 : cx, cx - kRoom);
    const int64_t y0 = std::min(grid_.height ? grid_.y0 : cy, cy - kRoom);
    const int64_t x1 = std::max(grid_.width ? grid_.x0 + grid_.width - 1 : cx, cx + kRoom);
    const int64_t y1 = std::max(grid_.height ? grid_.y0 + grid_.height - 1 : cy, cy + kRoom);
    return (x1 - x0 + 1) * (y1 - y0 + 1) <= kMostCells;
}

// Grows the grid over the cell with room around it; the cells keep their pieces in their order.
void RestingPieces::GrowTo(int64_t cx, int64_t cy) {
    Grid grown;
    const bool empty = grid_.width == 0;
    grown.x0 = empty ? cx - kRoom : std::min(grid_.x0, cx - kRoom);
    grown.y0 = empty ? cy - kRoom : std::min(grid_.y0, cy - kRoom);
    const int64_t x1 = empty ? cx + kRoom : std::max(grid_.x0 + grid_.width - 1, cx + kRoom);
    const int64_t y1 = empty ? cy + kRoom : std::max(grid_.y0 + grid_.height - 1, cy + kRoom);
    grown.width = x1 - grown.x0 + 1;
    grown.height = y1 - grown.y0 + 1;
    grown.cells.resize(static_cast<size_t>(grown.width * grown.height));
    for (int64_t y = 0; y < grid_.height; ++y)
        for (int64_t x = 0; x < grid_.width; ++x)
            grown.cells[static_cast<size_t>((grid_.y0 + y - grown.y0) * grown.width + (grid_.x0 + x - grown.x0))] =
                std::move(grid_.cells[static_cast<size_t>(y * grid_.width + x)]);
    grid_ = std::move(grown);
}

int64_t RestingPieces::CellOf(float v) { return static_cast<int64_t>(std::floor(v / kCellSize)); }

// The cells that meet the view grown by the farthest reach of a resting piece: a piece whose sprite
// can meet the view has its centre in one of them.
RestingPieces::CellRange RestingPieces::NearViewCells() const {
    return {CellOf(view_.x - reach_), CellOf(view_.y - reach_), CellOf(view_.x + view_.w + reach_),
            CellOf(view_.y + view_.h + reach_)};
}

bool RestingPieces::InRange(const CellRange& range, engine::Vec2 p) const {
    const int64_t cx = CellOf(p.x), cy = CellOf(p.y);
    return cx >= range.x0 && cx <= range.x1 && cy >= range.y0 && cy <= range.y1;
}

}  // namespace game
