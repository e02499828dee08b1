#include "game/control/SpawnedList.h"

namespace game {
using engine::SceneObject;

namespace {
// Holes are closed once they outnumber the pieces and there are at least this many.
constexpr size_t kFewHoles = 32;
}  // namespace

void SpawnedList::Add(SceneObject& piece) {
    auto it = where_.try_emplace(&piece, Place{static_cast<uint32_t>(places_.size()), 0}).first;
    ++it->second.copies;
    if (Empty()) head_ = places_.size();
    places_.push_back(&piece);
}

bool SpawnedList::Remove(SceneObject& piece) {
    auto it = where_.find(&piece);
    if (it == where_.end()) return false;
    Place& place = it->second;
    const size_t at = place.first;
    places_[at] = nullptr;
    ++holes_;
    if (--place.copies == 0) {
        where_.erase(it);
    } else {
        size_t next = at + 1;
        while (places_[next] != &piece) ++next;
        place.first = static_cast<uint32_t>(next);
    }
    if (Empty()) {
        places_.clear();
        holes_ = head_ = 0;
        return true;
    }
    while (!places_[head_]) ++head_;
    if (holes_ >= kFewHoles && holes_ > Size()) Close();
    return true;
}

const std::vector<SceneObject*>& SpawnedList::Items() const {
    if (holes_ > 0) Close();
    return places_;
}

// Moves the pieces down over the holes; walked from the back, the earliest place of a piece on the
// list twice is the last one written.
void SpawnedList::Close() const {
    std::erase(places_, nullptr);
    for (size_t i = places_.size(); i-- > 0;) where_[places_[i]].first = static_cast<uint32_t>(i);
    holes_ = head_ = 0;
}

}  // namespace game
