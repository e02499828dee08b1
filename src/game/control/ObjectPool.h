#pragma once
// A fixed-size pool of copies of one template object, addressed by name. A copy is free while it is not
// active in the hierarchy; the pool never grows. Each copy carries a slot that tells the pool when it
// is freed or taken, so the first free copy is found without walking the list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/control/FreeIndexSet.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

class ObjectPool {
public:
    // Builds one inactive copy under `parent` and returns it ("copying the template").
    using Template = std::function<engine::SceneObject&(engine::Scene&, engine::SceneObject* parent)>;

    ObjectPool() = default;
    ObjectPool(std::string name, Template objectTemplate, int maximumInstances)
        : objectTemplate(std::move(objectTemplate)), maximumInstances(maximumInstances), poolName(std::move(name)) {}

    Template objectTemplate;
    int maximumInstances = 0;
    std::string poolName;
    std::vector<engine::SceneObject*> objectList;  // change it through returnToPool / removeFromPool

    const std::string& PoolName() const { return poolName; }
    void SetPoolName(std::string name) { poolName = std::move(name); }
    int MaximumInstances() const { return maximumInstances; }

    // Creates the container "[" + poolName + "]" and fills it with maximumInstances copies. Each copy is
    // activated once (its components are created and enabled) and deactivated again.
    void InitializePool(engine::Scene& scene);
    // The first free copy in list order, or nullptr when every copy is out.
    engine::SceneObject* GetNextObject();
    // Adds obj to the list when it is not in it yet.
    void returnToPool(engine::SceneObject& obj);
    void removeFromPool(engine::SceneObject& obj);
    // The container the copies sit under (nullptr before InitializePool).
    engine::SceneObject* Container() const { return container_; }

    static std::string ContainerName(const std::string& poolName) { return "[" + poolName + "]"; }

private:
    // Binds every listed copy's slot to its place; copies without a slot of this pool are counted, and
    // while there are any the list is walked. A list whose length changed behind the pool's back is bound
    // again before it is searched.
    void BindSlots();
    void UnbindSlots();
    engine::SceneObject* FirstFreeInListOrder() const;

    std::shared_ptr<FreeIndexSet> freeCopies_;
    size_t untracked_ = 0;
    size_t boundCount_ = 0;
    engine::SceneObject* container_ = nullptr;
};

}  // namespace game
