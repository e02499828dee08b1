#pragma once
// Plays the game's screens the way a person does, by tapping their buttons (pointer events through
// the UI, as the autopilot taps the match controls): it starts a match in `model` from the home
// screen and, when `passEveryScreen` is set, answers every end screen too, choosing between revive
// and decline, video and skip from the seeded generator so long runs pass through every screen. With
// `autoplay` the fighter is played by the autopilot.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

class FlowPilot : public engine::Component {
public:
    static constexpr int kFinger = 9;

    std::string model = "EndLess";
    bool autoplay = false;
    bool passEveryScreen = false;
    float thinkSeconds = 0.8f;  // between two taps, and after a screen appeared
    // Holds the on-screen stick at this tilt while the player fights (probes and screenshots).
    bool holdStick = false;
    engine::Vec2 heldStick{};

    // Taps the centre of a UI object through the input queue (seen by the UI on the next frame).
    static void Tap(const engine::SceneObject& object);
    static engine::Vec2 ScreenCentre(const engine::SceneObject& object);
    // Whether the object and all its parents are shown (and not on their way out).
    static bool Visible(const engine::SceneObject* object);

    int Taps() const { return taps_; }
    bool MatchStarted() const { return started_; }

    void OnUpdate() override;

private:
    static constexpr float kVideoPatience = 6;  // seconds a rewarded video may play before it is closed

    // The button to tap now, or nullptr to wait.
    engine::SceneObject* Choose();
    engine::SceneObject* AdToClose();
    bool Chance() const;
    void AttachAutopilot();

    // The buttons and screens the pilot looks for by name. An answer is kept until a UI object is made,
    // freed, shown or hidden (LayoutChanges::SizeCount() moves); one that is not a UI object (no
    // rectangle, so its end would not move the count) is looked up every time.
    enum class Under { Child, Descendant };
    struct Lookup {
        const engine::SceneObject* root;
        Under under;
        std::string name;
        engine::SceneObject* found;
    };
    engine::SceneObject* Find(engine::SceneObject& root, Under under, std::string_view name);
    engine::SceneObject* AdLayer();
    void ForgetStaleLookups();
    std::vector<Lookup> lookups_;
    uint64_t lookupsAt_ = 0;
    engine::SceneObject* adLayer_ = nullptr;
    bool adLayerFound_ = false;
    const engine::SceneObject* autopilotOn_ = nullptr;  // the player object the autopilot was added to

    float wait_ = 0;
    float videoSeconds_ = 0;
    int taps_ = 0;
    bool started_ = false;
};

}  // namespace game
