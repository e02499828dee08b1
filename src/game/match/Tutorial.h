#pragma once
// One page of the tutorial: its content object and the page that follows it.
#include "engine/core/Component.h"

namespace game {

class Tutorial : public engine::Component {
public:
    engine::SceneObject* tutorialParentObject = nullptr;
    Tutorial* nextTutorial = nullptr;

    // The page's "next" control: hides this page and shows the next one.
    void OpenNextTutorial();
    // Hides current's page and shows next's.
    static void OpenNewTutorial(Tutorial* current, Tutorial* next);
};

}  // namespace game
