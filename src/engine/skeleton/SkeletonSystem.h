#pragma once
// Keeps skeleton bone bindings safe: when a scene object is destroyed, every skeleton bone bound to
// it is unbound before the object is freed.
#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class Scene;
class SkeletonInstance;

class SkeletonSystem : public SceneSystem {
public:
    static SkeletonSystem& Get(Scene& scene);

    void Add(SkeletonInstance* instance);
    void Remove(SkeletonInstance* instance);

    void OnPhase(FramePhase) override {}
    void OnObjectDestroyed(SceneObject& object) override;

private:
    std::vector<SkeletonInstance*> instances_;
};

}  // namespace engine
