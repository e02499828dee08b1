#pragma once
// The desktop pause of a match: P or the controller's Start stops the match's clock (time scale 0) and
// shows a small overlay with resume, the sound switch (kept in the stored settings as "SoundOn") and a
// fullscreen switch. P, Start, the resume button or the back key (while paused) go on playing; the
// match's buttons take no input meanwhile. The stored sound choice is applied at start.
#include "engine/core/SceneSingleton.h"
#include "game/match/flows/MatchFlow.h"

namespace game {

class PauseFlow : public MatchFlow, public engine::SceneSingleton<PauseFlow> {
public:
    static constexpr const char* kSoundKey = "SoundOn";
    static constexpr float kVolume = 0.8f;

    void BuildScreen(engine::SceneObject& canvasRoot) override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    bool IsPaused() const { return paused_; }
    // A match is running: the match screen is shown and the player is in the arena.
    bool MatchRunning() const;
    void Pause();
    void Resume();
    void ToggleSound();
    void ToggleFullscreen();
    static bool SoundOn();

private:
    void ApplySound() const;
    void SetSoundCaption();
    void SetMatchInput(bool on) const;

    bool paused_ = false;
    float scaleBefore_ = 1;
};

}  // namespace game
