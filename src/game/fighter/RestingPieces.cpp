#include "game/fighter/RestingPieces.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighter/Piece.h"

namespace game {

// Each frame, before any piece runs: the pieces whose age passes the recycle age this frame and those
// the camera may see are woken (counted up to the last frame, so that they count this one themselves);
// then the clocks of those still resting take this frame's time.
void RestingPieces::OnUpdate() {
    WakeOldPieces();
    WakeNearView();
    ++ticks_;
    tickFrame_ = engine::Time::Frame();
    AgeClocks();
}

void RestingPieces::OnDisable() {
    for (Clock& clock : clocks_)
        while (!clock.pieces.empty()) Release(*clock.pieces.back(), clock.age);
    clocks_.clear();
    freeClocks_.clear();
    openedThisFrame_.clear();
    cells_.clear();
    hasView_ = false;
}

float RestingPieces::AgeOf(const Piece& piece) const { return clocks_[piece.clock_].age; }

bool RestingPieces::Rest(Piece& piece) {
    // Only a keeper that has run this frame can count the piece's next frames.
    if (tickFrame_ != engine::Time::Frame() || !IsActiveAndEnabled()) return false;
    if (piece.Asleep() || piece.moving_ || !piece.sprt || piece.onScreen_ || piece.age_ > Piece::kRecycleAge)
        return false;
    const engine::Vec2 p = piece.Object().Position().xy();
    const engine::Rect b = piece.sprt->WorldBounds();
    const float reach = std::max({p.x - b.x, b.x + b.w - p.x, p.y - b.y, b.y + b.h - p.y});
    reach_ = std::max(reach_, reach * 1.001f + 0.01f);
    if (hasView_ && InRange(NearViewCells(), p)) return false;

    size_t index = clocks_.size();
    for (size_t opened : openedThisFrame_)
        if (!clocks_[opened].pieces.empty() && clocks_[opened].age == piece.age_) index = opened;
    if (index == clocks_.size()) {
        if (!freeClocks_.empty()) {
            index = freeClocks_.back();
            freeClocks_.pop_back();
        } else {
            clocks_.emplace_back();
        }
        clocks_[index].age = piece.age_;
        openedThisFrame_.push_back(index);
    }
    Clock& clock = clocks_[index];
    piece.clock_ = index;
    piece.clockSlot_ = clock.pieces.size();
    clock.pieces.push_back(&piece);

    piece.cell_ = CellKey(CellOf(p.x), CellOf(p.y));
    std::vector<Piece*>& cell = cells_[piece.cell_];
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
    Release(piece, clocks_[piece.clock_].age);
}

void RestingPieces::Release(Piece& piece, float age) {
    LeaveClock(piece);
    --resting_;
    piece.Resume(age, ticks_ - piece.restTick_, tickFrame_);
}

void RestingPieces::LeaveClock(Piece& piece) {
    Clock& clock = clocks_[piece.clock_];
    Piece* last = clock.pieces.back();
    clock.pieces[piece.clockSlot_] = last;
    last->clockSlot_ = piece.clockSlot_;
    clock.pieces.pop_back();
    if (clock.pieces.empty()) freeClocks_.push_back(piece.clock_);
}

void RestingPieces::LeaveCell(Piece& piece) {
    auto it = cells_.find(piece.cell_);
    if (it == cells_.end()) return;
    std::vector<Piece*>& cell = it->second;
    Piece* last = cell.back();
    cell[piece.cellSlot_] = last;
    last->cellSlot_ = piece.cellSlot_;
    cell.pop_back();
}

void RestingPieces::WakeOldPieces() {
    // The same sum the piece makes: its age passes the recycle age in the frame it would look.
    const float dt = engine::Time::Delta();
    for (size_t i = 0; i < clocks_.size(); ++i) {
        Clock& clock = clocks_[i];
        if (clock.pieces.empty() || !(clock.age + dt > Piece::kRecycleAge)) continue;
        while (!clock.pieces.empty()) {
            Piece& piece = *clock.pieces.back();
            LeaveCell(piece);
            Release(piece, clock.age);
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
            Release(piece, clocks_[piece.clock_].age);
        }
    };
    const int64_t cellsInRange = (range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1);
    if (cellsInRange > static_cast<int64_t>(cells_.size())) {
        for (auto& [key, cell] : cells_)
            if (!cell.empty() && InRange(range, cell.front()->Object().Position().xy())) wakeCell(cell);
        return;
    }
    for (int64_t cx = range.x0; cx <= range.x1; ++cx)
        for (int64_t cy = range.y0; cy <= range.y1; ++cy)
            if (auto it = cells_.find(CellKey(cx, cy)); it != cells_.end()) wakeCell(it->second);
}

void RestingPieces::AgeClocks() {
    openedThisFrame_.clear();
    const float dt = engine::Time::Delta();
    for (Clock& clock : clocks_)
        if (!clock.pieces.empty()) clock.age += dt;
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
