/*
 * Freezes a running match behind an overlay and keeps the sound setting. OnUpdate polls the keys
 * each frame and calls Pause or Resume, which change the global time scale, the match screen's
 * input and the overlay together, with paused_ guarding both against repeats. The sound state
 * lives only in Stored, so volume and caption are derived from it at start and after each toggle.
 */
#include "game/match/flows/PauseFlow.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/ScreenTransition.h"
#include "game/match/GameManager.h"
#include "game/ui/Hud.h"
#include "game/match/flows/Stored.h"

namespace game {

namespace {
using engine::ui::ScreenTransition;

bool PauseKeyDown() { return engine::Input::GetKeyDown(engine::Key::P) || engine::Input::GetKeyDown(engine::Key::PadStart); }
}  // namespace

void PauseFlow::BuildScreen(engine::SceneObject& canvasRoot) {
    Load(canvasRoot, "pauseOverlay",
         {{"Resume", [this] { Resume(); }}, {"Sound", [this] { ToggleSound(); }}, {"Fullscreen", [this] { ToggleFullscreen(); }}});
    // Pause sets the time scale to 0 before showing the overlay, so its transition must not depend
    // on scaled time.
    if (auto* transition = screen.root ? screen.root->GetComponent<ScreenTransition>() : nullptr) transition->realTime = true;
}

void PauseFlow::OnCreate() { Claim(this); }

void PauseFlow::OnDestroy() {
    // The time scale outlives this object; destroyed while paused, it would leave the game frozen.
    if (paused_) engine::Time::SetScale(scaleBefore_);
    Release(this);
}

void PauseFlow::OnStart() {
    ApplySound();
    SetSoundCaption();
}

void PauseFlow::SetSoundCaption() {
    engine::SceneObject* button = screen.Find("SoundButton");
    Hud::SetText(button ? button->FindChild("Text") : nullptr, SoundOn() ? "声音：开" : "声音：关");
}

// With nothing stored yet, the default of 1 means sound on.
bool PauseFlow::SoundOn() { return Stored::Int(kSoundKey, 1) != 0; }

bool PauseFlow::MatchRunning() const {
    GameManager* gm = Gm();
    return gm && ScreenTransition::Shown(gm->inGameScene) && gm->playerObject && gm->playerObject->ActiveSelf();
}

void PauseFlow::OnUpdate() {
    // The arrows steer the fighter during a match; they move the focus everywhere else.
    if (auto* nav = GetScene().GetSystem<engine::ui::KeyNavigation>()) nav->moveFocus = paused_ || !MatchRunning();
    if (paused_) {
        // A match that stops running also resumes, so the scale never stays at 0 without one. The
        // return below keeps the same key press from pausing again in this frame.
        if (PauseKeyDown() || engine::Input::BackKeyDown() || !MatchRunning()) Resume();
        return;
    }
    if (PauseKeyDown() && MatchRunning()) Pause();
}

void PauseFlow::Pause() {
    // A second call would save 0 as scaleBefore_, and Resume would then restore a frozen game.
    if (paused_) return;
    paused_ = true;
    scaleBefore_ = engine::Time::Scale();
    engine::Time::SetScale(0);
    SetMatchInput(false);
    ScreenTransition::Show(screen.root);
}

void PauseFlow::Resume() {
    if (!paused_) return;
    paused_ = false;
    engine::Time::SetScale(scaleBefore_);
    SetMatchInput(true);
    ScreenTransition::Hide(screen.root);
}

// The match screen's buttons and joystick rest while the overlay is up.
void PauseFlow::SetMatchInput(bool on) const {
    GameManager* gm = Gm();
    if (!gm || !gm->inGameScene) return;
    auto* group = gm->inGameScene->GetComponent<engine::ui::CanvasGroup>();
    // The group is added on first use and found again by later calls.
    if (!group) group = &gm->inGameScene->AddComponent<engine::ui::CanvasGroup>();
    group->interactable = on;
    group->blocksRaycasts = on;
}

void PauseFlow::ToggleSound() {
    // Store first: both calls below read the new value back through SoundOn.
    Stored::SetInt(kSoundKey, SoundOn() ? 0 : 1);
    ApplySound();
    SetSoundCaption();
}

void PauseFlow::ApplySound() const {
    if (auto* audio = GetScene().GetSystem<engine::AudioSystem>()) audio->SetMasterVolume(SoundOn() ? kVolume : 0.0f);
}

void PauseFlow::ToggleFullscreen() {
    if (engine::Application* app = engine::Application::Current()) app->RequestFullscreenToggle();
}

}  // namespace game
