/*
 * Gives callers a chainable handle over a SequenceCore, sharing state through the core_ pointer of
 * Tween. Create registers the core with the scene's TweenSystem, and the building calls pass each
 * tween's core on to it. Building has to be done before the first step: after that Seq() yields
 * null and the calls leave the timeline as it is. The settings delegate to Tween and differ in
 * returning Sequence&, so a chain can go on with Append or Join.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}

Sequence Sequence::Create(Scene* scene) {
    auto core = std::make_shared<SequenceCore>();
    if (!scene) scene = Scene::Current();
    // With no scene at all the handle still holds a core, so chaining works, but no system steps
    // it.
    if (scene)
        TweenSystem::Get(*scene).Add(core);
    else
        Log::Error("Tween: no scene to run a sequence in");
    return Sequence(core);
}

SequenceCore* Sequence::Seq() const {
    // The cast holds because the only constructor that takes a core takes a SequenceCore.
    return core_ && !core_->startedUp ? static_cast<SequenceCore*>(core_.get()) : nullptr;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = Seq()) s->Append(tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = Seq()) s->Join(tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    if (auto* s = Seq()) s->Insert(atTime, tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Seq()) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = Seq()) s->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (auto* s = Seq()) s->InsertCallback(atTime, std::move(callback));
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
}
Sequence& Sequence::SetEase(Ease ease) {
    Tween::SetEase(ease);
    return *this;
}
Sequence& Sequence::SetLoops(int loops, LoopType type) {
    Tween::SetLoops(loops, type);
    return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
}
Sequence& Sequence::SetUpdate(bool realTime) {
    Tween::SetUpdate(realTime);
    return *this;
}
Sequence& Sequence::SetAutoKill(bool autoKill) {
    Tween::SetAutoKill(autoKill);
    return *this;
}
Sequence& Sequence::SetTarget(const SceneObject& object) {
    Tween::SetTarget(object);
    return *this;
}
Sequence& Sequence::SetTarget(const Component& component) {
    Tween::SetTarget(component);
    return *this;
}

}  // namespace engine
