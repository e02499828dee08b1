#include "engine/skeleton/SkeletonSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonInstance.h"

namespace engine {

SkeletonSystem& SkeletonSystem::Get(Scene& scene) {
    if (auto* system = scene.GetSystem<SkeletonSystem>()) return *system;
    return scene.AddSystem<SkeletonSystem>();
}

void SkeletonSystem::Add(SkeletonInstance* instance) {
    if (std::find(instances_.begin(), instances_.end(), instance) == instances_.end()) instances_.push_back(instance);
}

void SkeletonSystem::Remove(SkeletonInstance* instance) { std::erase(instances_, instance); }

void SkeletonSystem::OnObjectDestroyed(SceneObject& object) {
    for (SkeletonInstance* i : instances_) i->ForgetObject(object);
}

}  // namespace engine
