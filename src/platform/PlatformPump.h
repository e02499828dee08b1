#pragma once
// The engine system that brings the outside world's deliveries into the frame loop: at the start of
// every frame it hands the Java side's queued messages to the receivers on the scene object they are
// addressed to, and polls the player and push services. Everything is delivered on the main thread.
// Install it after the input system: views of the platform may take a key press of the frame first.
#include <map>
#include <string>

#include "engine/core/SceneSystem.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace platform {

class PlatformPump : public engine::SceneSystem {
public:
    explicit PlatformPump(engine::Scene& scene) : scene_(scene) {}
    void OnPhase(engine::FramePhase phase) override;
    void OnObjectDestroyed(engine::SceneObject& object) override;
    // Installs the pump in a scene once.
    static void Install(engine::Scene& scene);

    // Delivers one message now (the pump's own step; tests use it too).
    static void Deliver(engine::Scene& scene, const std::string& object, const std::string& method,
                        const std::string& message);

private:
    // The active object of that name: the one found last while it lives, is active and keeps its name,
    // else a search of the scene.
    engine::SceneObject* Receiver(const std::string& name);

    engine::Scene& scene_;
    std::map<std::string, engine::SceneObject*, std::less<>> receivers_;
};

}  // namespace platform
