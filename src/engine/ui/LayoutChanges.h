#pragma once
// Tells the canvases whether a layout pass could move anything since the last one: a count of the
// changes to rectangles (a field set to a new value, a rectangle moved by a pass or from outside, shown,
// hidden, added or removed) and the layout parts at work (groups and size fitters, whose settings are
// plain fields and are therefore laid out in every pass while they are active).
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
    // A layout group or size fitter started or stopped working (enabled and active).
    static void PartStarted(const Component& part);
    static void PartStopped(const Component& part);
    static bool PartsWorking(const Scene& scene);

private:
    static inline uint64_t count_ = 1;
};

}  // namespace engine::ui
