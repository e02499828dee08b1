#pragma once
// Tweened showing and hiding of a screen or popup (a UI object): a fade, a scale pop or a slide in from
// one side. Show activates the object at once and plays the way in; Hide stops its input at once,
// plays the way out and deactivates the object at the end. IsShown is the screen's state as the game
// sees it: false from the moment Hide is called. The static helpers work on any object and fall back
// to a plain SetActive when it has no transition.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"

namespace engine::ui {

class CanvasGroup;

class ScreenTransition : public Component {
public:
    enum class Kind { Fade, Pop, SlideUp, SlideDown, SlideLeft, SlideRight };

    Kind kind = Kind::Fade;
    float showSeconds = 0.25f;
    float hideSeconds = 0.18f;
    bool realTime = false;  // plays with unscaled time (screens shown while the game's clock stands)

    void Show();
    void Hide();
    bool IsShown() const;
    // Ends a running transition at its end state.
    void Finish();

    static void Show(SceneObject* object);
    static void Hide(SceneObject* object);
    static void Set(SceneObject* object, bool shown);
    static bool Shown(const SceneObject* object);
    // "fade", "pop", "slide-up", "slide-down", "slide-left", "slide-right"; anything else is a fade.
    static Kind Parse(std::string_view name);
    // Adds a transition of this kind to the object (or returns the one it has).
    static ScreenTransition& Attach(SceneObject& object, Kind kind);

    void OnDestroy() override;

private:
    CanvasGroup& Group();
    Vec2 Home();
    Vec2 Offset() const;
    void SetSlide(Vec2 position);
    Vec2 Slide() const;

    Sequence sequence_;
    bool hiding_ = false;
    bool homeKnown_ = false;
    Vec2 home_{};
};

}  // namespace engine::ui
