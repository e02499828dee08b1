#pragma once
// Keeps skeleton bone bindings safe: when a scene object is destroyed, every skeleton bone bound to
// it is unbound before the object is freed. Bindings are kept per object, so destroying an object
// costs only the skeletons bound to it.
#include <unordered_map>
#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class Scene;
class SkeletonInstance;

class SkeletonSystem : public SceneSystem {
public:
    static SkeletonSystem& Get(Scene& scene);

    // One call per bone binding; a binding that ends is taken back by one Unbind.
    void Bind(const SceneObject& object, SkeletonInstance* instance);
    void Unbind(const SceneObject& object, SkeletonInstance* instance);

    void OnPhase(FramePhase) override {}
    void OnObjectDestroyed(SceneObject& object) override;

private:
    std::unordered_map<const SceneObject*, std::vector<SkeletonInstance*>> bound_;
};

}  // namespace engine
