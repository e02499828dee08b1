#pragma once
// Keyboard and controller use of the UI (a SceneSystem in the Input phase; add it after the
// EventSystem). The confirm keys (Enter, controller A) press the focused button, or else the primary
// button on top. The arrow keys and the controller's d-pad move the focus to the nearest reachable
// button in that direction, Tab and Shift+Tab to the next and previous one; a ring marks the focused
// button. A button is reachable when a pointer at its centre would hit it, so buttons hidden under a
// popup are skipped. Buttons bound to an action keep to their own keys and never take the focus.
// Nothing happens while a text field has the keyboard; a pointer press clears the focus.
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/input/Key.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class Button;

class KeyNavigation : public SceneSystem {
public:
    explicit KeyNavigation(Scene& scene) : scene_(scene) {}
    ~KeyNavigation() override;

    std::vector<Key> confirmKeys{Key::Return, Key::PadA};
    // false: only the confirm keys work (no focus moves).
    bool moveFocus = true;

    Button* FocusedButton() const { return focused_; }
    void SetFocus(Button* button);
    // Reachable, interactable buttons that can take the focus, in drawing order (top-most last).
    std::vector<Button*> Reachable() const;
    // The button the confirm key would press now, or nullptr.
    Button* ConfirmTarget() const;

    void OnPhase(FramePhase phase) override;
    void OnObjectDestroyed(SceneObject& object) override;
    void OnComponentDestroyed(Component& component) override;

private:
    enum class Direction { Left, Right, Up, Down };
    bool IsReachable(const Button& button) const;
    void Move(Direction direction);
    void Step(int by);
    void PlaceRing();

    Scene& scene_;
    Button* focused_ = nullptr;
    SceneObject* ring_ = nullptr;
};

}  // namespace engine::ui
