#pragma once
// The rival a walk over the whole fighter list in order finds, to check the rival query against: the first
// fighter of the list (the second when the first carries the asker's name) unless a visible, active one
// with another name is strictly nearer; a hidden first one only caps the walk.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/fighter/Cat.h"

inline game::Cat* WalkForRival(const std::vector<game::Cat*>& list, engine::Vec3 me, const std::string& myName) {
    if (list.empty()) return nullptr;
    const size_t first = list[0]->catName == myName ? 1 : 0;
    if (first >= list.size()) return nullptr;
    game::Cat* nearest = list[first]->skillState.isInvisible ? nullptr : list[first];
    float best = nearest ? engine::Vec3::Distance(list[first]->Position(), me) : 100;
    for (size_t i = 1; i < list.size(); ++i) {
        if (!list[i]->Object().ActiveInHierarchy()) continue;
        const float d = engine::Vec3::Distance(list[i]->Position(), me);
        if (d < best && !list[i]->skillState.isInvisible && list[i]->catName != myName) {
            best = d;
            nearest = list[i];
        }
    }
    return nearest;
}
