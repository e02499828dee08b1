/*
 * Maps each bound scene object to the skeleton instances that follow it, one entry per binding,
 * and tells those instances when the object is destroyed.
 */
#include "engine/skeleton/SkeletonSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonInstance.h"

namespace engine {

SkeletonSystem& SkeletonSystem::Get(Scene& scene) {
    if (auto* system = scene.GetSystem<SkeletonSystem>()) return *system;
    return scene.AddSystem<SkeletonSystem>();
}

void SkeletonSystem::Bind(const SceneObject& object, SkeletonInstance* instance) { bound_[&object].push_back(instance); }

void SkeletonSystem::Unbind(const SceneObject& object, SkeletonInstance* instance) {
    auto it = bound_.find(&object);
    if (it == bound_.end()) return;
    std::vector<SkeletonInstance*>& instances = it->second;
    // Removes a single entry: an instance with two bones on this object is listed twice and stays
    // listed for the other.
    if (auto found = std::find(instances.begin(), instances.end(), instance); found != instances.end())
        instances.erase(found);
    if (instances.empty()) bound_.erase(it);
}

void SkeletonSystem::OnObjectDestroyed(SceneObject& object) {
    auto it = bound_.find(&object);
    if (it == bound_.end()) return;
    // The list is taken out of the map first, so the loop does not depend on the map entry.
    std::vector<SkeletonInstance*> instances = std::move(it->second);
    bound_.erase(it);
    for (SkeletonInstance* i : instances) i->ForgetObject(object);
}

}  // namespace engine
