/*
 * Steps the top-level tweens of a scene and drops the dead ones. OnPhase gives the frame's times
 * to Advance, which steps the list, prunes it and then takes in the tweens added meanwhile. New
 * tweens wait in added_ during that pass, so methods that look for tweens go through both lists.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine {

TweenSystem& TweenSystem::Get(Scene& scene) {
    if (auto* system = scene.GetSystem<TweenSystem>()) return *system;
    return scene.AddSystem<TweenSystem>();
}

void TweenSystem::Add(std::shared_ptr<TweenCore> tween) {
    if (!tween) return;
    (advancing_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Tweens) Advance(Time::Delta(), Time::RealDelta());
}

void TweenSystem::Advance(float scaledDelta, float realDelta) {
    advancing_ = true;
    // Tweens added during this pass wait for the next one; the list is not touched meanwhile.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // The copy keeps the tween alive while its call-backs run.
        std::shared_ptr<TweenCore> tween = tweens_[i];
        // A tween is registered when it is created, before it can join a sequence, so nested ones
        // do turn up here until the next prune.
        if (tween->nested || tween->killed) continue;
        if (tween->TargetGone()) {
            tween->killed = true;
            continue;
        }
        tween->Step(tween->realTime ? realDelta : scaledDelta);
    }
    advancing_ = false;
    Prune();
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

void TweenSystem::Prune() {
    // Dropping a nested tween does not end it, as its sequence holds a reference.
    std::erase_if(tweens_, [](const auto& t) { return t->killed || t->nested; });
}

int TweenSystem::KillTweensOf(const SceneObject& object, bool complete) {
    int count = 0;
    auto killIn = [&](std::vector<std::shared_ptr<TweenCore>>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            // Kill may run OnComplete, which can add tweens and reallocate the list; the index and
            // the copied pointer stay valid, a reference into the list would not.
            std::shared_ptr<TweenCore> t = list[i];
            if (t->killed || t->nested || t->targetObject != &object) continue;
            t->Kill(complete);
            ++count;
        }
    };
    killIn(tweens_);
    killIn(added_);
    return count;
}

void TweenSystem::KillAll() {
    // Sets the flag directly instead of calling Kill, so no completion call-back runs.
    for (auto& t : tweens_) t->killed = true;
    for (auto& t : added_) t->killed = true;
    // During a pass, erasing would shift entries under the index in Advance, which prunes at its
    // end anyway.
    if (!advancing_) Prune();
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    // Killed and nested tweens can linger until the next prune, so the list sizes would count too
    // many.
    for (const auto& t : tweens_) n += (!t->killed && !t->nested) ? 1 : 0;
    for (const auto& t : added_) n += (!t->killed && !t->nested) ? 1 : 0;
    return n;
}

void TweenSystem::OnObjectDestroyed(SceneObject& object) {
    // ForgetTarget only marks tweens and leaves the list unchanged, so an object may be destroyed
    // from a call-back in the middle of a pass.
    for (auto& t : tweens_) t->ForgetTarget(&object, nullptr);
    for (auto& t : added_) t->ForgetTarget(&object, nullptr);
}

void TweenSystem::OnComponentDestroyed(Component& component) {
    for (auto& t : tweens_) t->ForgetTarget(nullptr, &component);
    for (auto& t : added_) t->ForgetTarget(nullptr, &component);
}

}  // namespace engine
