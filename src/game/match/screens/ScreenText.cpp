/*
 * Reads and writes an object's text through whichever text component it carries.
 */
#include "game/match/screens/ScreenText.h"

#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

namespace game {

// An object with both components gets the text in both, while Get prefers the UI text.
void ScreenText::Set(engine::SceneObject* object, const std::string& text) {
    if (!object) return;
    if (auto* ui = object->GetComponent<engine::ui::Text>()) ui->text = text;
    if (auto* mesh = object->GetComponent<engine::TextMesh>()) mesh->text = text;
}

std::string ScreenText::Get(const engine::SceneObject* object) {
    if (!object) return {};
    if (auto* ui = object->GetComponent<engine::ui::Text>()) return ui->text;
    if (auto* mesh = object->GetComponent<engine::TextMesh>()) return mesh->text;
    return {};
}

}  // namespace game
