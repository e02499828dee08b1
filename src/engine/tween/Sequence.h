#pragma once
// A tween made of tweens on one timeline. Append puts a tween after everything so far, Join starts it
// with the tween added last, Insert at a given time. A tween added to a sequence is driven by it
// (its own delay shifts it on the timeline; endless loops become one cycle).
//   auto s = Tweens::CreateSequence();
//   s.Append(Tweens::Scale(icon, 1.2f, 1)).Join(Tweens::Vec2To(get, set, to, 1)).OnComplete(...);
#include <functional>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"

namespace engine {

class Scene;

class Sequence : public Tween {
public:
    Sequence() = default;
    // A new, playing sequence of the scene (the current scene when none is given).
    static Sequence Create(Scene* scene = nullptr);

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    // The chainable settings of Tween, returning the sequence.
    Sequence& OnComplete(std::function<void()> callback);
    Sequence& SetEase(Ease ease);
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
    Sequence& SetDelay(float seconds);
    Sequence& SetUpdate(bool realTime);
    Sequence& SetAutoKill(bool autoKill);
    Sequence& SetTarget(const SceneObject& object);
    Sequence& SetTarget(const Component& component);

private:
    explicit Sequence(std::shared_ptr<SequenceCore> core);
    SequenceCore* Seq() const;
};

}  // namespace engine
