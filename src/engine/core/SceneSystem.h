#pragma once
// An engine module that takes part in the frame loop (input, physics, tweens, rendering, audio...).

namespace engine {

class Component;
class SceneObject;

enum class FramePhase { Input, Physics, Tweens, Render };

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void OnPhase(FramePhase phase) = 0;
    virtual void OnAppPause(bool /*paused*/) {}
    // An object is about to be freed: drop every pointer to it (and its subtree).
    virtual void OnObjectDestroyed(SceneObject& /*object*/) {}
    // A component is about to be freed (alone or with its object): drop every pointer to it.
    virtual void OnComponentDestroyed(Component& /*component*/) {}
};

}  // namespace engine
