/*
 * Keeps a list of reusable scene objects and hands out the first inactive one. A shared
 * FreeIndexSet makes that search quick: BindSlots ties each copy's PoolSlot to the set under the
 * copy's list index, and GetNextObject reads the set. Changes to the list go through unbinding,
 * editing and binding again, because the indices shift.
 */
#include "game/control/ObjectPool.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/control/PoolSlot.h"

namespace game {

void ObjectPool::InitializePool(engine::Scene& scene) {
    objectList.clear();
    container_ = &scene.CreateObject(ContainerName(poolName));
    if (objectTemplate) {
        for (int i = 0; i < maximumInstances; ++i) {
            engine::SceneObject& copy = objectTemplate(scene, container_);
            if (copy.Parent() != container_) copy.SetParent(container_, false);
            copy.SetActive(true);
            // Every copy must end inactive, since that is what marks it as free.
            copy.SetActive(false);
            copy.AddComponent<PoolSlot>();
            objectList.push_back(&copy);
        }
    }
    BindSlots();
}

void ObjectPool::BindSlots() {
    // Holding the old set until the end keeps its address from being reused, so the comparison
    // with `previous` recognises only this pool's former slots.
    const std::shared_ptr<FreeIndexSet> previous = std::move(freeCopies_);
    freeCopies_ = std::make_shared<FreeIndexSet>();
    freeCopies_->Reset(objectList.size());
    untracked_ = 0;
    boundCount_ = objectList.size();
    for (size_t i = 0; i < objectList.size(); ++i) {
        PoolSlot* slot = objectList[i] ? objectList[i]->GetComponent<PoolSlot>() : nullptr;
        if (slot && (slot->Unbound() || slot->BoundTo(previous.get())))
            slot->Bind(freeCopies_, i);
        else
            ++untracked_;
    }
}

engine::SceneObject* ObjectPool::GetNextObject() {
    // A differing size shows that the list was changed since the last binding.
    if (objectList.size() != boundCount_) BindSlots();
    if (untracked_ > 0 || !freeCopies_) return FirstFreeInListOrder();
    // A copy being taken is already active before its slot hears of it.
    for (size_t i = freeCopies_->First(); i != FreeIndexSet::kNone; i = freeCopies_->First(i + 1))
        if (!objectList[i]->ActiveInHierarchy()) return objectList[i];
    return nullptr;
}

engine::SceneObject* ObjectPool::FirstFreeInListOrder() const {
    for (engine::SceneObject* obj : objectList)
        if (obj && !obj->ActiveInHierarchy()) return obj;
    return nullptr;
}

// Only adds the object to the list, once; it does not deactivate it.
void ObjectPool::returnToPool(engine::SceneObject& obj) {
    if (std::find(objectList.begin(), objectList.end(), &obj) != objectList.end()) return;
    UnbindSlots();
    objectList.push_back(&obj);
    BindSlots();
}

void ObjectPool::removeFromPool(engine::SceneObject& obj) {
    auto it = std::find(objectList.begin(), objectList.end(), &obj);
    if (it == objectList.end()) return;
    // Unbinding first also frees the removed copy's slot, so another pool can bind it. Erasing
    // index 1 of four moves 2 and 3 down to 1 and 2.
    UnbindSlots();
    objectList.erase(it);
    BindSlots();
}

void ObjectPool::UnbindSlots() {
    for (engine::SceneObject* obj : objectList)
        if (PoolSlot* slot = obj ? obj->GetComponent<PoolSlot>() : nullptr; slot && slot->BoundTo(freeCopies_.get()))
            slot->Unbind();
}

}  // namespace game
