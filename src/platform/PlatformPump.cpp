/*
 * Moves queued platform messages into the scene during the input phase, then polls the other
 * services. Each message goes through Deliver, which finds the target by name with the help of the
 * pump's cache of raw object pointers. That cache relies on OnObjectDestroyed to drop an object
 * before its pointer goes stale.
 */
#include "platform/PlatformPump.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "platform/JavaBridge.h"
#include "platform/JavaMessageReceiver.h"
#include "platform/Platform.h"

namespace platform {

void PlatformPump::Install(engine::Scene& scene) {
    // The check keeps a second call from adding another pump, which would poll the services twice
    // per frame.
    if (!scene.GetSystem<PlatformPump>()) scene.AddSystem<PlatformPump>(scene);
}

void PlatformPump::OnPhase(engine::FramePhase phase) {
    if (phase != engine::FramePhase::Input) return;
    engine::Scene& scene = scene_;
    Platform::Bridge().Poll([&scene](const std::string& object, const std::string& method, const std::string& message) {
        Deliver(scene, object, method, message);
    });
    Platform::PollServices();
}

engine::SceneObject* PlatformPump::Receiver(const std::string& name) {
    auto kept = receivers_.find(name);
    // An inactive or renamed object fails this test and leads to a fresh search, whose result
    // replaces or removes the entry.
    if (kept != receivers_.end() && kept->second->ActiveInHierarchy() && kept->second->Name() == name)
        return kept->second;
    engine::SceneObject* found = scene_.Find(name);
    if (found) receivers_.insert_or_assign(name, found);
    else if (kept != receivers_.end()) receivers_.erase(kept);
    return found;
}

void PlatformPump::OnObjectDestroyed(engine::SceneObject& object) {
    // Compares addresses, not names, because a renamed object may be cached under several names.
    std::erase_if(receivers_, [&](const auto& entry) { return entry.second == &object; });
}

void PlatformPump::Deliver(engine::Scene& scene, const std::string& object, const std::string& method,
                           const std::string& message) {
    PlatformPump* pump = scene.GetSystem<PlatformPump>();
    // The cache serves only the pump's own scene; without such a pump the scene is searched
    // directly.
    engine::SceneObject* target = pump && &pump->scene_ == &scene ? pump->Receiver(object) : scene.Find(object);
    if (!target) {
        engine::Log::Error("message " + method + " for a missing scene object " + object + " was dropped");
        return;
    }
    bool handled = false;
    // The receiver is called before handled is tested, so every receiver gets the message even
    // after one has taken it.
    for (JavaMessageReceiver* receiver : target->GetComponents<JavaMessageReceiver>())
        handled = receiver->OnJavaMessage(method, message) || handled;
    if (!handled) engine::Log::Error("no receiver on " + object + " takes the message " + method);
}

}  // namespace platform
