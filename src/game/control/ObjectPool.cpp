#include "game/control/ObjectPool.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace game {

void ObjectPool::InitializePool(engine::Scene& scene) {
    objectList.clear();
    container_ = &scene.CreateObject(ContainerName(poolName));
    if (!objectTemplate) return;
    for (int i = 0; i < maximumInstances; ++i) {
        engine::SceneObject& copy = objectTemplate(scene, container_);
        if (copy.Parent() != container_) copy.SetParent(container_, false);
        copy.SetActive(true);
        copy.SetActive(false);
        objectList.push_back(&copy);
    }
}

engine::SceneObject* ObjectPool::GetNextObject() const {
    for (engine::SceneObject* obj : objectList)
        if (obj && !obj->ActiveInHierarchy()) return obj;
    return nullptr;
}

void ObjectPool::returnToPool(engine::SceneObject& obj) {
    if (std::find(objectList.begin(), objectList.end(), &obj) == objectList.end()) objectList.push_back(&obj);
}

void ObjectPool::removeFromPool(engine::SceneObject& obj) {
    auto it = std::find(objectList.begin(), objectList.end(), &obj);
    if (it != objectList.end()) objectList.erase(it);
}

}  // namespace game
