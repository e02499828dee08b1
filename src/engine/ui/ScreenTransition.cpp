/*
 * Plays an object in and out by tweening its CanvasGroup alpha, its scale or its RectTransform
 * position, as `kind` selects. Show and Hide each kill the running sequence and build a new one;
 * Hide's sequence ends in Finish, which puts the resting values back and then deactivates the
 * object. hiding_ marks a way out in progress, and home_ is the resting position that slides start
 * from or return to. The static helpers forward to the component when the object has one.
 */
#include "engine/ui/ScreenTransition.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// The pop grows from this scale on the way in and shrinks back to it on the way out.
constexpr float kPopFrom = 0.7f;
// Slide distances in canvas units; they are fixed and do not follow the canvas's actual size.
constexpr float kSlideWidth = 1080;
constexpr float kSlideHeight = 1920;
}  // namespace

// Adds the group on first use, so an object needs no CanvasGroup set up beforehand.
CanvasGroup& ScreenTransition::Group() {
    auto* group = Object().GetComponent<CanvasGroup>();
    return group ? *group : Object().AddComponent<CanvasGroup>();
}

// Reads the resting position once and keeps it, because a later read could fall in the middle of a
// slide. A position set after that first read is not adopted: Finish goes back to the kept one.
Vec2 ScreenTransition::Home() {
    if (!homeKnown_) {
        home_ = Slide();
        homeKnown_ = true;
    }
    return home_;
}

Vec2 ScreenTransition::Slide() const {
    auto* rect = Object().GetComponent<RectTransform>();
    return rect ? rect->AnchoredPosition() : Vec2{};
}

void ScreenTransition::SetSlide(Vec2 position) {
    if (auto* rect = Object().GetComponent<RectTransform>()) rect->SetAnchoredPosition(position);
}

// The start of the way in and the end of the way out, relative to home. The kind names the
// direction of entry: SlideUp starts 1920 below home and also leaves downwards. Fade and Pop do
// not move.
Vec2 ScreenTransition::Offset() const {
    switch (kind) {
        case Kind::SlideUp: return {0, -kSlideHeight};
        case Kind::SlideDown: return {0, kSlideHeight};
        case Kind::SlideLeft: return {kSlideWidth, 0};
        case Kind::SlideRight: return {-kSlideWidth, 0};
        default: return {};
    }
}

void ScreenTransition::Show() {
    sequence_.Kill();
    // Must be read before hiding_ is cleared and the object activated below, as both would make it
    // true.
    const bool wasShown = !hiding_ && Object().ActiveSelf();
    hiding_ = false;
    CanvasGroup& group = Group();
    group.interactable = true;
    group.blocksRaycasts = true;
    // Taken before a slide moves the object away, so that the first call records the true resting
    // place.
    Vec2 home = Home();
    Object().SetActive(true);
    // An object already shown does not replay its way in. Finish jumps to the end state instead,
    // and since hiding_ is false by now it does not deactivate.
    if (wasShown) {
        Finish();
        return;
    }
    CanvasGroup* g = &group;
    sequence_ = Tweens::CreateSequence();
    auto alpha = Tweens::Float([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1, showSeconds);
    switch (kind) {
        case Kind::Fade:
            group.alpha = 0;
            sequence_.Append(alpha.SetEase(Ease::OutQuad));
            break;
        case Kind::Pop:
            group.alpha = 0;
            Object().SetLocalScale(kPopFrom);
            sequence_.Append(Tweens::Scale(Object(), 1.0f, showSeconds).SetEase(Ease::OutBack));
            sequence_.Join(alpha.SetEase(Ease::OutQuad));
            break;
        default: {
            group.alpha = 1;
            // With home (0, 100), SlideUp places the object at (0, -1820) and the tween raises it
            // to home.
            SetSlide(home + Offset());
            ScreenTransition* self = this;
            sequence_.Append(Tweens::Vec2To([self] { return self->Slide(); }, [self](Vec2 p) { self->SetSlide(p); },
                                            home, showSeconds)
                                 .SetEase(Ease::OutCubic));
            break;
        }
    }
    sequence_.SetTarget(*this);
    // realTime, like `kind` and the durations, is read while the sequence is built; changing it
    // later affects the next Show or Hide.
    sequence_.SetUpdate(realTime);
}

void ScreenTransition::Hide() {
    // A second call during the way out would start it over, so it is ignored.
    if (hiding_ || !Object().ActiveSelf()) return;
    sequence_.Kill();
    hiding_ = true;
    CanvasGroup& group = Group();
    group.interactable = false;
    group.blocksRaycasts = false;
    CanvasGroup* g = &group;
    Vec2 home = Home();
    ScreenTransition* self = this;
    sequence_ = Tweens::CreateSequence();
    // No start values are set for the way out: it carries on from wherever a killed way in left
    // the alpha, scale or position.
    auto alpha = Tweens::Float([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0, hideSeconds);
    switch (kind) {
        case Kind::Fade: sequence_.Append(alpha.SetEase(Ease::InQuad)); break;
        case Kind::Pop:
            sequence_.Append(Tweens::Scale(Object(), kPopFrom, hideSeconds).SetEase(Ease::InBack));
            sequence_.Join(alpha.SetEase(Ease::InQuad));
            break;
        default:
            sequence_.Append(Tweens::Vec2To([self] { return self->Slide(); }, [self](Vec2 p) { self->SetSlide(p); },
                                            home + Offset(), hideSeconds)
                                 .SetEase(Ease::InCubic));
            break;
    }
    // hiding_ is still true when this runs, which is what makes Finish deactivate the object.
    sequence_.OnComplete([self] { self->Finish(); });
    sequence_.SetTarget(*this);
    sequence_.SetUpdate(realTime);
}

// Everything is restored before the object is deactivated, so a later plain SetActive(true) shows
// it opaque, at full scale, in place and taking input.
void ScreenTransition::Finish() {
    sequence_.Kill();
    CanvasGroup& group = Group();
    group.alpha = 1;
    group.interactable = true;
    group.blocksRaycasts = true;
    Object().SetLocalScale(1.0f);
    // While home is unknown no slide has moved the object, so its position is left alone.
    if (homeKnown_) SetSlide(home_);
    if (hiding_) {
        hiding_ = false;
        Object().SetActive(false);
    }
}

bool ScreenTransition::IsShown() const { return !hiding_ && Object().ActiveSelf(); }

// The tween call-backs hold a raw pointer to this component, so they must stop with it.
void ScreenTransition::OnDestroy() { sequence_.Kill(); }

void ScreenTransition::Show(SceneObject* object) { Set(object, true); }
void ScreenTransition::Hide(SceneObject* object) { Set(object, false); }

void ScreenTransition::Set(SceneObject* object, bool shown) {
    if (!object) return;
    auto* transition = object->GetComponent<ScreenTransition>();
    if (!transition) {
        object->SetActive(shown);
        return;
    }
    if (shown)
        transition->Show();
    else
        transition->Hide();
}

bool ScreenTransition::Shown(const SceneObject* object) {
    if (!object) return false;
    auto* transition = object->GetComponent<ScreenTransition>();
    return transition ? transition->IsShown() : object->ActiveSelf();
}

ScreenTransition::Kind ScreenTransition::Parse(std::string_view name) {
    if (name == "pop") return Kind::Pop;
    if (name == "slide-up") return Kind::SlideUp;
    if (name == "slide-down") return Kind::SlideDown;
    if (name == "slide-left") return Kind::SlideLeft;
    if (name == "slide-right") return Kind::SlideRight;
    return Kind::Fade;
}

// On an existing transition only the kind changes; a sequence already playing keeps its old
// motion.
ScreenTransition& ScreenTransition::Attach(SceneObject& object, Kind kind) {
    auto* transition = object.GetComponent<ScreenTransition>();
    if (!transition) transition = &object.AddComponent<ScreenTransition>();
    transition->kind = kind;
    return *transition;
}

}  // namespace engine::ui
