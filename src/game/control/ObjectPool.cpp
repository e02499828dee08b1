#include "game/control/ObjectPool.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/control/PoolSlot.h"

namespace game {

void ObjectPool::InitializePool(engine::Scene& scene) {
    objectList_.clear();
    container_ = &scene.CreateObject(ContainerName(poolName));
    if (objectTemplate) {
        for (int i = 0; i < maximumInstances; ++i) {
            engine::SceneObject& copy = objectTemplate(scene, container_);
            if (copy.Parent() != container_) copy.SetParent(container_, false);
            copy.SetActive(true);
            copy.SetActive(false);
            copy.AddComponent<PoolSlot>();
            objectList_.push_back(&copy);
        }
    }
    BindSlots();
}

void ObjectPool::BindSlots() {
    freeCopies_ = std::make_shared<FreeIndexSet>();
    freeCopies_->Reset(objectList_.size());
    untracked_ = 0;
    for (size_t i = 0; i < objectList_.size(); ++i) {
        PoolSlot* slot = objectList_[i] ? objectList_[i]->GetComponent<PoolSlot>() : nullptr;
        if (slot && slot->Unbound())
            slot->Bind(freeCopies_, i);
        else
            ++untracked_;
    }
}

engine::SceneObject* ObjectPool::GetNextObject() const {
    if (untracked_ > 0 || !freeCopies_) return FirstFreeInListOrder();
    // A copy being taken is already active before its slot hears of it.
    for (size_t i = freeCopies_->First(); i != FreeIndexSet::kNone; i = freeCopies_->First(i + 1))
        if (!objectList_[i]->ActiveInHierarchy()) return objectList_[i];
    return nullptr;
}

engine::SceneObject* ObjectPool::FirstFreeInListOrder() const {
    for (engine::SceneObject* obj : objectList_)
        if (obj && !obj->ActiveInHierarchy()) return obj;
    return nullptr;
}

void ObjectPool::returnToPool(engine::SceneObject& obj) {
    if (std::find(objectList_.begin(), objectList_.end(), &obj) != objectList_.end()) return;
    UnbindSlots();
    objectList_.push_back(&obj);
    BindSlots();
}

void ObjectPool::removeFromPool(engine::SceneObject& obj) {
    auto it = std::find(objectList_.begin(), objectList_.end(), &obj);
    if (it == objectList_.end()) return;
    UnbindSlots();
    objectList_.erase(it);
    BindSlots();
}

void ObjectPool::UnbindSlots() {
    for (engine::SceneObject* obj : objectList_)
        if (PoolSlot* slot = obj ? obj->GetComponent<PoolSlot>() : nullptr; slot && slot->BoundTo(freeCopies_.get()))
            slot->Unbind();
}

}  // namespace game
