/*
 * Lets the confirm keys press the primary button of one screen at a time. Each component enters
 * itself in a shared list when created; on a key press every updated instance asks Top which
 * screen is drawn last, and that one alone reacts.
 */
#include "game/match/screens/ScreenKeys.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenTransition.h"

namespace game {

namespace {

// True when `a` is drawn before `b`: compare the sibling indexes of their first differing ancestors.
bool DrawnBefore(const engine::SceneObject& a, const engine::SceneObject& b) {
    std::vector<const engine::SceneObject*> pa, pb;
    for (const engine::SceneObject* o = &a; o; o = o->Parent()) pa.insert(pa.begin(), o);
    for (const engine::SceneObject* o = &b; o; o = o->Parent()) pb.insert(pb.begin(), o);
    size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    // One object is the other's ancestor, or the roots differ: the shorter chain counts as drawn
    // first, so a child lies above its parent.
    if (i == pa.size() || i == pb.size() || i == 0) return pa.size() < pb.size();
    return pa[i]->SiblingIndex() < pb[i]->SiblingIndex();
}

}  // namespace

void ScreenKeys::OnCreate() { all_.push_back(this); }

// Top reads through these pointers, so a destroyed screen must leave the list.
void ScreenKeys::OnDestroy() { std::erase(all_, this); }

bool ScreenKeys::Eligible() const {
    return primary && Object().ActiveInHierarchy() && engine::ui::ScreenTransition::Shown(&Object());
}

ScreenKeys* ScreenKeys::Top() {
    ScreenKeys* top = nullptr;
    for (ScreenKeys* keys : all_)
        if (keys->Eligible() && (!top || DrawnBefore(top->Object(), keys->Object()))) top = keys;
    return top;
}

void ScreenKeys::OnUpdate() {
    if (!engine::Input::GetKeyDown(engine::Key::Return) && !engine::Input::GetKeyDown(engine::Key::PadA)) return;
    // pressedFrame_ is shared by all instances, so a screen opened by this press cannot react to
    // the same stroke.
    if (Top() != this || pressedFrame_ == engine::Time::Frame()) return;
    pressedFrame_ = engine::Time::Frame();  // one press per key stroke, even if it opens another screen
    primary->Press();
}

}  // namespace game
