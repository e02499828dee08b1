/*
 * Runs a per-frame loop that looks for one button to tap and taps it once the thinking time is
 * over. Adverts come first, because they lie over the game; after them Choose() goes through the
 * screens in a fixed order and returns the first button that fits. Screens and buttons are found
 * by name, and the answers are kept in lookups_ until the UI changes. A running fight holds the
 * tapping back and restarts the wait.
 */
#include "game/match/flows/FlowPilot.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/LayoutChanges.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenTransition.h"
#include "game/control/Autopilot.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/match/flows/DeathFlow.h"
#include "game/match/flows/LotteryFlow.h"
#include "game/match/flows/MatchStartFlow.h"
#include "game/match/flows/ResultsFlow.h"

namespace game {

using engine::SceneObject;
using engine::Vec2;

// Canvas y and pointer y run in opposite directions, so y is mirrored in the design height: at a
// height of 1080, a centre at y 200 is tapped at 880. An object without a rectangle gives (0, 0).
Vec2 FlowPilot::ScreenCentre(const SceneObject& object) {
    auto* rect = object.GetComponent<engine::ui::RectTransform>();
    if (!rect) return {};
    Vec2 c = rect->CanvasRect().Center();
    return {c.x, static_cast<float>(engine::Screen::DesignHeight()) - c.y};
}

// Down and up are queued in this order with the same finger and point, so the pair makes one press
// without a drag.
void FlowPilot::Tap(const SceneObject& object) {
    Vec2 at = ScreenCentre(object);
    engine::Input::QueuePointer({engine::PointerEvent::Type::Down, kFinger, at});
    engine::Input::QueuePointer({engine::PointerEvent::Type::Up, kFinger, at});
}

// ActiveInHierarchy() covers parents that are switched off; the walk up is for a parent that is
// still active while its transition hides it.
bool FlowPilot::Visible(const SceneObject* object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    for (const SceneObject* o = object; o; o = o->Parent())
        if (!engine::ui::ScreenTransition::Shown(o)) return false;
    return true;
}

bool FlowPilot::Chance() const { return engine::Random::PlayerRange(0, 2) == 0; }

void FlowPilot::AttachAutopilot() {
    GameManager* gm = GameManager::Instance;
    // autopilotOn_ keeps this to once per player object; a new object in gm->playerObject passes
    // the test and is fitted again. An object that already has an Autopilot keeps it with its own
    // wiring.
    if (!autoplay || !gm || !gm->playerObject || gm->playerObject == autopilotOn_) return;
    autopilotOn_ = gm->playerObject;
    if (gm->playerObject->GetComponent<Autopilot>()) return;
    auto& pilot = gm->playerObject->AddComponent<Autopilot>();
    pilot.attackButton = gm->attackButton;
    pilot.ultimateButton = gm->ultimateButton;
    if (gm->inGameScene) pilot.joystickZone = gm->inGameScene->FindDescendant("JoystickZone");
}

void FlowPilot::ForgetStaleLookups() {
    if (lookupsAt_ == engine::ui::LayoutChanges::SizeCount()) return;
    lookups_.clear();
    adLayerFound_ = false;
    lookupsAt_ = engine::ui::LayoutChanges::SizeCount();
}

SceneObject* FlowPilot::Find(SceneObject& root, Under under, std::string_view name) {
    ForgetStaleLookups();
    for (const Lookup& l : lookups_)
        if (l.root == &root && l.under == under && l.name == name) return l.found;
    SceneObject* found = under == Under::Child ? root.FindChild(name) : root.FindDescendant(name);
    // A miss is kept as well: an object that turns up later under that name moves the count if it
    // is a UI object, which empties the list.
    if (!found || found->GetComponent<engine::ui::RectTransform>()) lookups_.push_back({&root, under, std::string(name), found});
    return found;
}

// The desktop ad layer's canvas object (a canvas has a rectangle: its end moves the count).
SceneObject* FlowPilot::AdLayer() {
    ForgetStaleLookups();
    if (!adLayerFound_) {
        engine::ui::Canvas* canvas = engine::ui::Canvas::Find(GetScene(), "DesktopAdLayer");
        adLayer_ = canvas ? &canvas->Object() : nullptr;
        // A missing layer also counts as found, so the search is not repeated on every frame of a
        // scene without one.
        adLayerFound_ = !adLayer_ || adLayer_->GetComponent<engine::ui::RectTransform>();
    }
    return adLayer_;
}

void FlowPilot::OnUpdate() {
    AttachAutopilot();
    if (holdStick) {
        engine::Input::SetVirtualAxis("Horizontal", heldStick.x);
        engine::Input::SetVirtualAxis("Vertical", heldStick.y);
    }
    wait_ -= engine::Time::Delta();
    // The choice is made on every frame, also during the wait, because Choose() notes the start of
    // the match and resets wait_ in a fight. Its random draws are repeated too, so the button
    // tapped is the one drawn on the frame the wait ends.
    SceneObject* choice = AdToClose();
    if (!choice) choice = Choose();
    if (!choice) return;
    if (wait_ > 0) return;
    wait_ = thinkSeconds;
    ++taps_;
    Tap(*choice);
}

// The close button of an advert over the game: an interstitial, a patch card, or a rewarded video that
// has played for longer than its countdown.
SceneObject* FlowPilot::AdToClose() {
    SceneObject* layer = AdLayer();
    if (!layer) return nullptr;
    SceneObject* video = Find(*layer, Under::Child, "RewardVideo");
    // Only an unbroken showing counts: a missing or hidden video sets the time back to 0. Past the
    // limit, video is therefore not null.
    videoSeconds_ = Visible(video) ? videoSeconds_ + engine::Time::Delta() : 0;
    if (videoSeconds_ > kVideoPatience) return Find(*video, Under::Descendant, "Close");
    for (size_t i = 0; i < layer->ChildCount(); ++i) {
        SceneObject& ad = layer->Child(i);
        // rfind with position 0 tests for a prefix, so any child whose name starts with "Patch"
        // matches, while "Interstitial" must match in full.
        const bool closable = ad.Name() == "Interstitial" || ad.Name().rfind("Patch", 0) == 0;
        if (closable && Visible(&ad))
            if (SceneObject* close = Find(ad, Under::Descendant, "Close"); Visible(close)) return close;
    }
    return nullptr;
}

SceneObject* FlowPilot::Choose() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return nullptr;
    if (gm->playerObject && gm->playerObject->ActiveSelf()) {
        started_ = true;
        wait_ = thinkSeconds;  // a screen that appears gets a moment before the first tap
        return nullptr;
    }
    // Without passEveryScreen the pilot's menu work ends with the first fight; adverts are still
    // closed, since AdToClose() runs before this.
    if (started_ && !passEveryScreen) return nullptr;
    // A part of a screen, if both are shown.
    auto in = [this](SceneObject* screen, std::string_view name) -> SceneObject* {
        if (!Visible(screen)) return nullptr;
        SceneObject* o = Find(*screen, Under::Descendant, name);
        return Visible(o) ? o : nullptr;
    };
    DeathFlow* death = DeathFlow::Instance();
    LotteryFlow* lottery = LotteryFlow::Instance();
    ResultsFlow* results = ResultsFlow::Instance();
    MatchStartFlow* start = MatchStartFlow::Instance();
    // A visible revive popup settles the choice even when the drawn button is not shown; the
    // result is then nullptr and the next frame draws again.
    if (death && Visible(death->screen.root))
        return Chance() ? in(death->screen.root, "ReviveButton") : in(death->screen.root, "DeclineButton");
    if (lottery && Visible(lottery->screen.root)) {
        SceneObject* root = lottery->screen.root;
        // The prize panel is tested before the offer panel. Once its buttons are hidden after the
        // second prize, this returns nullptr and the pilot waits for the lottery to close itself.
        if (in(root, "LotteryRewardEndUI")) {
            SceneObject* more = in(root, "endUIVideoButton");
            return more && Chance() ? more : in(root, "endUIFreeButton");
        }
        if (in(root, "LotteryRewardFirstUI")) {
            if (SceneObject* free = in(root, "firstUIFreeButton")) return free;
            return Chance() ? in(root, "firstUIVideoButton") : in(root, "SkipButton");
        }
        return nullptr;  // the wheel turns
    }
    // The menus' popups (tutorial, unlock, rate ...): what the confirm key would press.
    auto under = [](const SceneObject* o, const SceneObject* root) {
        for (; o; o = o->Parent())
            if (o == root) return true;
        return false;
    };
    if (auto* keys = GetScene().GetSystem<engine::ui::KeyNavigation>())
        if (engine::ui::Button* target = keys->ConfirmTarget()) {
            const SceneObject* o = &target->Object();
            // Buttons on these screens are left to the named choices below, which would otherwise
            // lose to whatever the confirm key points at. A target outside them belongs to a popup
            // and is tapped directly.
            const bool ours = (results && (under(o, results->gameFailedScene.root) ||
                                           under(o, results->gameSuccessScene.root) || under(o, results->matchResult.root))) ||
                              (start && under(o, start->screen.root)) || under(o, gm->deadScene) || under(o, gm->mainScene);
            if (!ours) return &target->Object();
        }
    if (results) {
        if (SceneObject* close = in(results->matchResult.root, "CloseButton")) return close;
        if (SceneObject* next = in(results->gameSuccessScene.root, "NextLevelButton")) return next;
        if (SceneObject* restart = in(results->gameFailedScene.root, "RestartButton")) return restart;
    }
    if (start)
        if (SceneObject* go = in(start->screen.root, "startGameButton")) return go;
    // The mode button's name is built from model: "EndLess" looks for "ModeEndLess".
    if (SceneObject* mode = in(gm->deadScene, "Mode" + model)) return mode;
    return in(gm->mainScene, "PlayButton");
}

}  // namespace game
