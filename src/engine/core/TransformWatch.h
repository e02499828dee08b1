#pragma once
// Tells which of the objects it watches may have moved in the world since it was last asked: the object's
// own transform changed, an ancestor's did, or it was given a new parent. A change reaches only the
// watched objects below it, so objects that never move cost nothing however many are watched.
#include <cstddef>
#include <vector>

namespace engine {

class SceneObject;

class TransformWatch {
public:
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    ~TransformWatch();

    // Counted: an object watched twice is watched until it is let go twice. An object is watched by
    // at most one watch at a time; another watch's Watch is ignored.
    void Watch(SceneObject& object);
    void Unwatch(SceneObject& object);
    bool Watches(const SceneObject& object) const;

    // The watched objects that may have moved since the last call, each once, in the order they were
    // first reported; the list starts empty again.
    const std::vector<SceneObject*>& TakeMoved();

private:
    friend class SceneObject;
    void Report(SceneObject& object);
    void Forget(SceneObject& object);  // the object is going: off both lists

    std::vector<SceneObject*> watched_;
    std::vector<SceneObject*> moved_, taken_;
};

}  // namespace engine
