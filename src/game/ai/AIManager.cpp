#include "game/ai/AIManager.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/control/PoolManager.h"
#include "game/fighter/Cat.h"

namespace game {
using engine::Vec3;

namespace {
constexpr float kInvisibleFirstCandidateCap = 100;
}

void AIManager::OnCreate() {
    if (Instance && Instance != this) {
        ownCats_.clear();
        cats = &ownCats_;
        GetScene().Destroy(*this);
        return;
    }
    Instance = this;
    ownCats_.clear();
    cats = &ownCats_;
}

void AIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

Cat* AIManager::requestClosestCat(Vec3 myPosition, const std::string& myName, bool isCat) {
    std::vector<Cat*>& list = *cats;
    if (list.empty()) return nullptr;
    if (!isCat) {
        nearestCat_ = list[0];
        nearestDistance_ = Vec3::Distance(list[0]->Position(), myPosition);
        for (size_t i = 1; i < list.size(); ++i) {
            Cat* c = list[i];
            if (!c->Object().ActiveInHierarchy()) continue;
            tempDistance_ = Vec3::Distance(c->Position(), myPosition);
            if (tempDistance_ < nearestDistance_) {
                nearestDistance_ = tempDistance_;
                nearestCat_ = c;
            }
        }
        return nearestCat_;
    }
    size_t first = list[0]->catName == myName ? 1 : 0;
    if (first >= list.size()) return nullptr;
    Cat* candidate = list[first];
    if (candidate->isInvisible) {
        nearestCat_ = nullptr;
        nearestDistance_ = kInvisibleFirstCandidateCap;
    } else {
        nearestCat_ = candidate;
        nearestDistance_ = Vec3::Distance(candidate->Position(), myPosition);
    }
    for (size_t i = 1; i < list.size(); ++i) {
        Cat* c = list[i];
        if (c->catName == myName || !c->Object().ActiveInHierarchy()) continue;
        tempDistance_ = Vec3::Distance(c->Position(), myPosition);
        if (tempDistance_ < nearestDistance_ && !c->isInvisible) {
            nearestDistance_ = tempDistance_;
            nearestCat_ = c;
        }
    }
    return nearestCat_;
}

Vec3 AIManager::requestClosestBoostPiece(Vec3 catPosition) {
    PoolManager* pool = PoolManager::Instance;
    if (!pool || pool->activeList.empty()) return nearestBoostPiece_;
    const std::vector<engine::SceneObject*>& actives = pool->activeList;
    nearestBoostPiece_ = actives[0]->Position();
    nearestDistance1_ = engine::Vec2::Distance(nearestBoostPiece_.xy(), catPosition.xy());
    for (size_t i = 1; i < actives.size(); ++i) {
        Vec3 p = actives[i]->Position();
        float d = engine::Vec2::Distance(p.xy(), catPosition.xy());
        if (d < nearestDistance1_) {
            nearestDistance1_ = d;
            nearestBoostPiece_ = p;
        }
    }
    return nearestBoostPiece_;
}

}  // namespace game
