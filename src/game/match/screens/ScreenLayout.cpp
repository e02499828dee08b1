#include "game/match/screens/ScreenLayout.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {

engine::SceneObject* ScreenLayout::Find(std::string_view name) const {
    auto it = parts.find(name);
    return it == parts.end() ? nullptr : it->second;
}

engine::SceneObject& ScreenLayout::Part(std::string_view name) {
    if (engine::SceneObject* found = Find(name)) return *found;
    std::string key(name);
    engine::Log::Error("screen " + (root ? root->Name() : std::string("?")) + " has no part " + key);
    engine::SceneObject& standIn = root->GetScene().CreateObject(key, root, false);
    parts.emplace(key, &standIn);
    return standIn;
}

}  // namespace game
