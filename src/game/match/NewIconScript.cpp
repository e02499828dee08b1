/*
 * Keeps a stored flag per uniqId and hides the marker once it is set; an empty id stores nothing
 * and stays visible.
 */
#include "game/match/NewIconScript.h"

#include "engine/core/SceneObject.h"
#include "game/match/flows/Stored.h"

namespace game {

void NewIconScript::OnEnable() {
    if (uniqId.empty()) return;
    if (Stored::Int(uniqId, 0) != 0) {
        Object().SetActive(false);
        return;
    }
    Stored::SetInt(uniqId, 1);
}

}  // namespace game
