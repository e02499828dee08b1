#include "game/ai/AIManager.h"

#include <algorithm>

#include "engine/core/Prefetch.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/control/PoolManager.h"
#include "game/fighter/Cat.h"

namespace game {
using engine::Vec3;

namespace {
constexpr float kInvisibleFirstCandidateCap = 100;
constexpr uint32_t kNoFighter = TargetGrid<Vec3>::kNone;
constexpr size_t kFetchAhead = 8;
}

void AIManager::OnCreate() {
    ownCats_.clear();
    cats = &ownCats_;
    Claim(this);
}

void AIManager::OnDestroy() {
    if (piecesOf_) piecesOf_->StopListening(*this);
    piecesOf_ = nullptr;
    Release(this);
}

void AIManager::PoolManagerGone(PoolManager& pools) {
    if (piecesOf_ == &pools) piecesOf_ = nullptr;
}

void AIManager::RefreshFighters() {
    const std::vector<Cat*>& list = *cats;
    if (!fightersDirty_ && fightersFrame_ == engine::Time::Frame() && fightersOf_ == cats &&
        fighters_.size() == list.size())
        return;
    fighters_.resize(list.size());
    objects_.resize(list.size());
    fighterGrid_.Clear();
    listed_.clear();
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Each fighter and its object lie apart in memory: both are fetched a few fighters ahead.
        if (i + 2 * kFetchAhead < count) __builtin_prefetch(list[i + 2 * kFetchAhead]);
        if (i + kFetchAhead < count) __builtin_prefetch(&list[i + kFetchAhead]->Object());
        const engine::SceneObject& object = list[i]->Object();
        objects_[i] = &object;
        fighters_[i] = list[i]->Position();
        if (i > 0 && object.ActiveInHierarchy()) {
            fighterGrid_.Add(fighters_[i], static_cast<uint32_t>(i));
            listed_.push_back(static_cast<uint32_t>(i));
        }
    }
    namedGridFilled_ = false;
    fightersOf_ = cats;
    fightersFrame_ = engine::Time::Frame();
    fightersDirty_ = false;
}

// The index follows the pool manager's reports; a pool manager not listened to yet, or a list the
// index does not match, is filed afresh.
void AIManager::RefreshPieces() {
    PoolManager* pool = PoolManager::Instance;
    if (!pool) return;
    const bool newPool = piecesOf_ != pool;
    if (newPool) {
        if (piecesOf_) piecesOf_->StopListening(*this);
        pool->Listen(*this);
        piecesOf_ = pool;
    }
    if (newPool || pieces_.Size() != pool->SpawnedCount()) {
        pieces_.Rebuild(pool->Spawned());
    } else if (piecesDirty_ || piecesFrame_ != engine::Time::Frame()) {
        pieces_.Refresh();
    }
    piecesFrame_ = engine::Time::Frame();
    piecesDirty_ = false;
}

// The first fighter of the list (the second when the first carries the asker's name) is the answer
// unless an active fighter further on is strictly nearer; an invisible first one only caps the search.
// Invisible fighters and those carrying the asker's name are never the answer past the first.
Cat* AIManager::requestClosestCat(Vec3 myPosition, const std::string& myName, bool isCat) {
    std::vector<Cat*>& list = *cats;
    if (list.empty()) return nullptr;
    RefreshFighters();
    if (!isCat) {
        const uint32_t i = fighterGrid_.Nearest(myPosition, Vec3::Distance(fighters_[0], myPosition),
                                                [](uint32_t) { return true; });
        return i == kNoFighter ? list[0] : list[i];
    }
    const size_t first = list[0]->catName == myName ? 1 : 0;
    if (first >= list.size()) return nullptr;
    Cat* candidate = list[first];
    const bool hidden = candidate->skillState.isInvisible;
    const float bound = hidden ? kInvisibleFirstCandidateCap : Vec3::Distance(fighters_[first], myPosition);
    const uint32_t i = NearestRival(myPosition, bound, myName);
    if (i != kNoFighter) return list[i];
    return hidden ? nullptr : candidate;
}

// The nearest of the grid's fighters that is visible and does not carry the asker's name. Mostly the search
// reads only the grid and its winner is checked against the fighter as it is now; one that fails the check
// is left out of a search again. Once a few winners have failed (a crowd of hidden fighters, or of bots
// that share the asker's name, such as the nameless ones once the name list runs out), one search filters
// every fighter on its way instead. Both find the nearest passing fighter: the order by distance, then
// list place, is the same.
uint32_t AIManager::NearestRival(Vec3 myPosition, float bound, const std::string& myName) {
    const std::vector<Cat*>& list = *cats;
    if (myName.empty()) return NearestNamedRival(myPosition, bound);
    rejected_.clear();
    while (rejected_.size() < kWinnerChecks) {
        const uint32_t i = fighterGrid_.Nearest(myPosition, bound, [&](uint32_t k) {
            // The asker's own name lies inside the asker: known to match without reading it.
            if (&list[k]->catName == &myName) return false;
            if (std::find(rejected_.begin(), rejected_.end(), k) != rejected_.end()) return false;
            // The best so far: its lines are asked for while the search goes on.
            FetchCandidate(k);
            return true;
        });
        if (i == kNoFighter || IsRival(*list[i], myName)) return i;
        rejected_.push_back(i);
    }
    return fighterGrid_.Nearest(myPosition, bound, [&](uint32_t k) {
        return &list[k]->catName != &myName && IsRival(*list[k], myName);
    });
}

// The winner's check reads its flags and name; the scan's listener then reads its object.
void AIManager::FetchCandidate(uint32_t k) const {
    const Cat* fighter = (*cats)[k];
    engine::Prefetch(&fighter->skillState.isInvisible);
    engine::Prefetch(&fighter->catName);
    engine::Prefetch(fighter);
    engine::Prefetch(objects_[k]);
}

// A nameless asker's rivals are the named fighters alone: past the name list most bots are nameless, and
// a search of every fighter would pass them all. The named ones of the frame's grid sit in a grid of their
// own, filled on the first such query of the frame; every rename refreshes the fighters (Cat::SetName).
uint32_t AIManager::NearestNamedRival(Vec3 myPosition, float bound) {
    const std::vector<Cat*>& list = *cats;
    if (!namedGridFilled_) {
        namedGrid_.Clear();
        for (uint32_t k : listed_)
            if (!list[k]->catName.empty()) namedGrid_.Add(fighters_[k], k);
        namedGridFilled_ = true;
    }
    return namedGrid_.Nearest(myPosition, bound, [&](uint32_t k) { return !list[k]->skillState.isInvisible; });
}

bool AIManager::IsRival(const Cat& fighter, const std::string& myName) {
    return !fighter.skillState.isInvisible && fighter.catName != myName;
}

// The first piece of the list unless another is strictly nearer (on the floor's plane).
Vec3 AIManager::requestClosestBoostPiece(Vec3 catPosition) {
    PoolManager* pool = PoolManager::Instance;
    if (!pool || pool->SpawnedCount() == 0) return nearestBoostPiece_;
    RefreshPieces();
    const engine::Vec2 own = catPosition.xy();
    engine::SceneObject* first = pool->FirstSpawned();
    engine::Vec2 firstAt{};
    if (!pieces_.PositionOf(*first, firstAt)) firstAt = first->Position().xy();
    engine::SceneObject* nearest = pieces_.Nearest(own, engine::Vec2::Distance(firstAt, own));
    nearestBoostPiece_ = (nearest ? nearest : first)->Position();
    return nearestBoostPiece_;
}

}  // namespace game
