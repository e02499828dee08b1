/*
 * Switches pages by deactivating one content object and activating the other; with nextTutorial
 * null the current page just closes.
 */
#include "game/match/Tutorial.h"

#include "engine/core/SceneObject.h"

namespace game {

void Tutorial::OpenNextTutorial() { OpenNewTutorial(this, nextTutorial); }

void Tutorial::OpenNewTutorial(Tutorial* current, Tutorial* next) {
    if (current && current->tutorialParentObject) current->tutorialParentObject->SetActive(false);
    if (next && next->tutorialParentObject) next->tutorialParentObject->SetActive(true);
}

}  // namespace game
