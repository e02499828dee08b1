#pragma once
// Advances every running tween once per frame in the Tweens phase (scaled time, or real time for
// tweens set to it) and kills tweens whose target object or component is going away, before it is
// freed. Get(scene) finds the scene's system or adds one.
#include <memory>
#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class Component;
class Scene;
class TweenCore;

class TweenSystem : public SceneSystem {
public:
    static TweenSystem& Get(Scene& scene);

    void Add(std::shared_ptr<TweenCore> tween);
    // Kills every tween that writes to the object (optionally completing them first).
    int KillTweensOf(const SceneObject& object, bool complete = false);
    void KillAll();
    size_t ActiveCount() const;

    // Advances by explicit times (the frame phase calls it with the frame's scaled and real delta).
    void Advance(float scaledDelta, float realDelta);

    void OnPhase(FramePhase phase) override;
    void OnObjectDestroyed(SceneObject& object) override;
    void OnComponentDestroyed(Component& component) override;

private:
    void Prune();

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    std::vector<std::shared_ptr<TweenCore>> added_;  // created while advancing
    bool advancing_ = false;
};

}  // namespace engine
