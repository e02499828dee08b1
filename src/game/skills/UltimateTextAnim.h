#pragma once
// The big name of the skill the player just fired: it fades in at the centre of the screen, then
// rises half the canvas height while fading out, and hides.
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "game/skins/SkillType.h"

namespace engine {
class SceneObject;
}

namespace game {

class UltimateTextAnim {
public:
    static constexpr float kFadeInTime = 0.2f;
    static constexpr float kRiseTime = 2;

    engine::SceneObject* ultimateText = nullptr;  // a UI text on its own rectangle
    engine::SceneObject* canvas = nullptr;        // the canvas the text rises in
    engine::Color whiteTransparent{1, 1, 1, 0};
    engine::Sequence ultimateTextSequence;

    // Adds the hidden text, centred on the screen, to the in-match HUD.
    void BuildText(engine::SceneObject& hud);
    // A firing while the name of the last one is still up replaces it.
    void Play(SkillType skill);

private:
    float CanvasHeight() const;
};

}  // namespace game
