#include "game/ai/AIManager.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/control/PoolManager.h"
#include "game/fighter/Cat.h"

namespace game {
using engine::Vec3;

namespace {
constexpr float kInvisibleFirstCandidateCap = 100;
}

void AIManager::OnCreate() {
    ownCats_.clear();
    cats = &ownCats_;
    Claim(this);
}

void AIManager::OnDestroy() { Release(this); }

void AIManager::RefreshFighters() {
    const std::vector<Cat*>& list = *cats;
    if (!fightersDirty_ && fightersFrame_ == engine::Time::Frame() && fightersOf_ == cats &&
        fighters_.size() == list.size())
        return;
    fighters_.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) fighters_[i] = {list[i]->Position(), list[i]->Object().ActiveInHierarchy()};
    fightersOf_ = cats;
    fightersFrame_ = engine::Time::Frame();
    fightersDirty_ = false;
}

void AIManager::RefreshPieces() {
    PoolManager* pool = PoolManager::Instance;
    const size_t count = pool ? pool->activeList.size() : 0;
    if (!piecesDirty_ && piecesFrame_ == engine::Time::Frame() && pieces_.size() == count) return;
    pieces_.resize(count);
    for (size_t i = 0; i < count; ++i) pieces_[i] = pool->activeList[i]->Position().xy();
    piecesFrame_ = engine::Time::Frame();
    piecesDirty_ = false;
}

Cat* AIManager::requestClosestCat(Vec3 myPosition, const std::string& myName, bool isCat) {
    std::vector<Cat*>& list = *cats;
    if (list.empty()) return nullptr;
    RefreshFighters();
    if (!isCat) {
        nearestCat_ = list[0];
        nearestDistance_ = Vec3::Distance(fighters_[0].position, myPosition);
        for (size_t i = 1; i < list.size(); ++i) {
            if (!fighters_[i].active) continue;
            tempDistance_ = Vec3::Distance(fighters_[i].position, myPosition);
            if (tempDistance_ < nearestDistance_) {
                nearestDistance_ = tempDistance_;
                nearestCat_ = list[i];
            }
        }
        return nearestCat_;
    }
    size_t first = list[0]->catName == myName ? 1 : 0;
    if (first >= list.size()) return nullptr;
    Cat* candidate = list[first];
    if (candidate->skillState.isInvisible) {
        nearestCat_ = nullptr;
        nearestDistance_ = kInvisibleFirstCandidateCap;
    } else {
        nearestCat_ = candidate;
        nearestDistance_ = Vec3::Distance(fighters_[first].position, myPosition);
    }
    for (size_t i = 1; i < list.size(); ++i) {
        if (!fighters_[i].active) continue;
        tempDistance_ = Vec3::Distance(fighters_[i].position, myPosition);
        // The name test comes after the cheap distance test; the outcome is the same.
        if (tempDistance_ < nearestDistance_ && !list[i]->skillState.isInvisible && list[i]->catName != myName) {
            nearestDistance_ = tempDistance_;
            nearestCat_ = list[i];
        }
    }
    return nearestCat_;
}

Vec3 AIManager::requestClosestBoostPiece(Vec3 catPosition) {
    PoolManager* pool = PoolManager::Instance;
    if (!pool || pool->activeList.empty()) return nearestBoostPiece_;
    RefreshPieces();
    const engine::Vec2 own = catPosition.xy();
    size_t best = 0;
    nearestDistance1_ = engine::Vec2::Distance(pieces_[0], own);
    for (size_t i = 1; i < pieces_.size(); ++i) {
        float d = engine::Vec2::Distance(pieces_[i], own);
        if (d < nearestDistance1_) {
            nearestDistance1_ = d;
            best = i;
        }
    }
    nearestBoostPiece_ = pool->activeList[best]->Position();
    return nearestBoostPiece_;
}

}  // namespace game
