#pragma once
// One built screen: its root UI object and its named parts, as the layout loader made them from the
// screen's layout file. A flow keeps the screen it was handed and reaches its texts and buttons by name.
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"

namespace engine::ui {
class Button;
}

namespace game {

class ScreenLayout {
public:
    engine::SceneObject* root = nullptr;
    std::map<std::string, engine::SceneObject*, std::less<>> parts;
    engine::ui::Button* primary = nullptr;  // the first button the confirm keys press
    nlohmann::json data = nlohmann::json::object();  // the layout's "data": scene data of its flow

    // The named part, or nullptr (a missing part is logged once by the loader, not here).
    engine::SceneObject* Find(std::string_view name) const;
    template <class T>
    T* Get(std::string_view name) const {
        engine::SceneObject* object = Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // The named part; a missing part gets an inactive stand-in under the root so flows stay safe.
    engine::SceneObject& Part(std::string_view name);
};

}  // namespace game
