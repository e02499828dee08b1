#pragma once
// The spawned pieces in the order they were spawned, with a piece taken off the list in constant time:
// a taken piece leaves a hole that the list closes once the holes outnumber the pieces, or when the
// whole list is read. A piece on the list twice is taken off at its earlier place first.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class SpawnedList {
public:
    void Add(engine::SceneObject& piece);
    // Takes the piece off at its earliest place; false when it is not on the list.
    bool Remove(engine::SceneObject& piece);

    size_t Size() const { return places_.size() - holes_; }
    bool Empty() const { return Size() == 0; }
    // The earliest spawned piece on the list, or nullptr.
    engine::SceneObject* Front() const { return Empty() ? nullptr : places_[head_]; }
    // The list in spawn order, without holes.
    const std::vector<engine::SceneObject*>& Items() const;

private:
    struct Place {
        uint32_t first;   // the earliest place of the piece
        uint32_t copies;  // how often it is on the list
    };
    void Close() const;

    mutable std::vector<engine::SceneObject*> places_;  // nullptr: a hole
    mutable std::unordered_map<const engine::SceneObject*, Place> where_;
    mutable size_t head_ = 0;
    mutable size_t holes_ = 0;
};

}  // namespace game
