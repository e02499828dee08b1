/*
 * Counts updates and, on the tenth, walks the name list once to show or hide each matching scene
 * object; a name that is not found is logged and the rest still run.
 */
#include "game/match/flows/ScreenPreview.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScreenTransition.h"

namespace game {

std::vector<std::string> ScreenPreview::Parse(const std::string& list) {
    std::vector<std::string> names;
    std::stringstream in(list);
    std::string name;
    // Empty parts are dropped, so "a,,b" gives two names and OnUpdate can read each parsed entry's
    // first character.
    while (std::getline(in, name, ','))
        if (!name.empty()) names.push_back(name);
    return names;
}

void ScreenPreview::OnUpdate() {
    if (done_ || ++frames_ < kFrame) return;
    done_ = true;
    for (const std::string& entry : names) {
        const bool hide = entry[0] == '-';
        const std::string name = hide ? entry.substr(1) : entry;
        engine::SceneObject* object = GetScene().FindAny(name);
        if (!object) {
            engine::Log::Error("no screen named " + name + " to open");
            continue;
        }
        engine::ui::ScreenTransition::Set(object, !hide);
    }
}

}  // namespace game
