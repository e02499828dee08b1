#include "game/match/screens/ScreenText.h"

#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"

namespace game {

void ScreenText::Set(engine::SceneObject* object, const std::string& text) {
    if (!object) return;
    if (auto* mesh = object->GetComponent<engine::TextMesh>()) mesh->text = text;
}

std::string ScreenText::Get(const engine::SceneObject* object) {
    if (!object) return {};
    if (auto* mesh = object->GetComponent<engine::TextMesh>()) return mesh->text;
    return {};
}

}  // namespace game
