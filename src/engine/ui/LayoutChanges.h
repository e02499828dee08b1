#pragma once
// Tells the canvases whether a layout pass could move anything since the last one: a count of the
// changes to rectangles (a field set to a new value, a rectangle moved by a pass or from outside, shown,
// hidden, added or removed) and the layout parts at work (groups and size fitters, whose settings are
// plain fields and are therefore laid out in every pass while they are active). A second count, of the
// changes to what is shown rather than where, tells the lists gathered from a canvas's tree (its hit
// order, its layout order) to be gathered again: a rectangle, graphic, layout group or size fitter
// shown, hidden, added or removed, or a shown UI object moved to another place in the hierarchy (noted
// by whoever moves it).
#include <cstdint>

namespace engine {
class Component;
class Scene;
}  // namespace engine

namespace engine::ui {

class LayoutChanges {
public:
    static uint64_t Count() { return count_; }
    static void Note() { ++count_; }
    static uint64_t ShownCount() { return shownCount_; }
    static void NoteShown() {
        ++shownCount_;
        ++sizeCount_;
    }
    // A third count, of the changes that can give a rectangle another size or another place for its
    // pivot in the parent (an anchor, pivot or size delta set to a new value, a rectangle made or freed,
    // and every change of ShownCount()); moves alone leave it. Rectangles keep their size until it moves.
    static uint64_t SizeCount() { return sizeCount_; }
    static void NoteSize() {
        ++count_;
        ++sizeCount_;
    }
    // A layout group or size fitter started or stopped working (enabled and active).
    static void PartStarted(const Component& part);
    static void PartStopped(const Component& part);
    static bool PartsWorking(const Scene& scene);

private:
    static inline uint64_t count_ = 1;
    static inline uint64_t shownCount_ = 1;
    static inline uint64_t sizeCount_ = 1;
};

}  // namespace engine::ui
