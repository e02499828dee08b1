#pragma once
// The big name of the skill the player just fired: it fades in above the player's fighter, then rises
// half the canvas height while fading out, and hides.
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
    // Where the name starts, from the screen's centre: clear above the player's fighter (which sits a
    // little below the centre), its name and its health bar.
    static constexpr engine::Vec2 kStart{0, 400};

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
