/*
 * In the Input phase, turns key presses into a press of a button or a move of the focus. A pointer
 * press, or a focused button that can no longer be reached, drops the focus first; then the
 * confirm keys are looked at, and the Tab and arrow keys count only when no confirm key went down.
 * What is reachable is worked out afresh at each question, so only the focus and its ring last
 * from frame to frame. The ring follows the focus because SetFocus places it again each time.
 */
#include "engine/ui/KeyNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutChanges.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// How much wider and taller than its button the ring is in all, so half of it shows on each side.
constexpr float kRingMargin = 26;

// The hit may be a child of the button, such as its label, so the walk goes up from it. A null hit
// is inside nothing.
bool IsInside(const SceneObject* hit, const SceneObject& root) {
    for (const SceneObject* o = hit; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

// Drawing order: the canvas's sorting order, then the object's place in a depth-first walk.
std::vector<int> DrawKey(const SceneObject& object) {
    // Sibling indices are gathered from the object upwards and then turned round. In a canvas of
    // sorting order 5, child 0 of child 2 gets {5, 2, 0}. Compared element by element, its
    // parent's {5, 2} comes first, just as a parent is drawn before its children.
    std::vector<int> path;
    for (const SceneObject* o = &object; o && o->Parent(); o = o->Parent()) path.push_back(o->SiblingIndex());
    std::reverse(path.begin(), path.end());
    auto* rect = object.GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    path.insert(path.begin(), canvas ? canvas->sortingOrder : 0);
    return path;
}

Vec2 CentreOf(const Button& b) {
    auto* rect = b.Object().GetComponent<RectTransform>();
    return rect ? rect->CanvasRect().Center() : Vec2{};
}

bool AnyKeyDown(const std::vector<Key>& keys) {
    return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::GetKeyDown(k); });
}

}  // namespace

KeyNavigation::~KeyNavigation() = default;

// The raycast takes design coordinates, so the centre goes through the canvas first. A button with
// no rectangle, no canvas or no event system to ask counts as unreachable.
bool KeyNavigation::IsReachable(const Button& button) const {
    if (!button.IsInteractable() || !button.action.empty()) return false;
    auto* rect = button.Object().GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    EventSystem* events = scene_.GetSystem<EventSystem>();
    if (!rect || !canvas || !events) return false;
    SceneObject* hit = events->RaycastDesign(canvas->CanvasToDesign(rect->CanvasRect().Center()));
    return IsInside(hit, button.Object());
}

std::vector<Button*> KeyNavigation::Reachable() const {
    std::vector<std::pair<std::vector<int>, Button*>> keyed;
    for (Button* b : Button::All())
        if (&b->GetScene() == &scene_ && IsReachable(*b)) keyed.emplace_back(DrawKey(b->Object()), b);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Button*> out;
    for (auto& [key, b] : keyed) out.push_back(b);
    return out;
}

// A reachable focused button wins over any primary one, even one drawn above it.
Button* KeyNavigation::ConfirmTarget() const {
    if (focused_ && IsReachable(*focused_)) return focused_;
    // The reachable primary button drawn last.
    Button* top = nullptr;
    std::vector<int> topKey;
    for (Button* b : Button::All()) {
        if (!b->primary || &b->GetScene() != &scene_ || !IsReachable(*b)) continue;
        std::vector<int> key = DrawKey(b->Object());
        if (!top || topKey < key) top = b, topKey = std::move(key);
    }
    return top;
}

void KeyNavigation::SetFocus(Button* button) {
    focused_ = button;
    PlaceRing();
}

void KeyNavigation::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Done before the keys, so a confirm key in the same frame as a pointer press goes to the
    // primary button and not to the old focus.
    for (const PointerEvent& e : Input::PointerEvents())
        if (e.type == PointerEvent::Type::Down) SetFocus(nullptr);
    // The button may have been hidden or covered since the last frame. This comes before the text
    // field check, so a stale focus goes even during editing.
    if (focused_ && !IsReachable(*focused_)) SetFocus(nullptr);
    // The Enter that ends an edit must not also press a button in the same frame.
    if (InputField::HasKeyboardThisFrame()) return;
    if (AnyKeyDown(confirmKeys)) {
        // Nothing here uses the button after Press, since its handlers may change the UI. The
        // return also holds without a target, so a confirm key always keeps the move keys of that
        // frame from acting.
        if (Button* target = ConfirmTarget()) target->Press();
        return;
    }
    if (!moveFocus) return;
    if (Input::GetKeyDown(Key::Tab)) Step(Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift) ? -1 : 1);
    if (Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::PadDPadLeft)) Move(Direction::Left);
    if (Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::PadDPadRight)) Move(Direction::Right);
    if (Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::PadDPadUp)) Move(Direction::Up);
    if (Input::GetKeyDown(Key::Down) || Input::GetKeyDown(Key::PadDPadDown)) Move(Direction::Down);
}

void KeyNavigation::Step(int by) {
    std::vector<Button*> reachable = Reachable();
    if (reachable.empty()) return;
    auto it = std::find(reachable.begin(), reachable.end(), focused_);
    // Without a focus in the list, Tab starts at the first button and Shift+Tab at the last.
    if (it == reachable.end()) {
        SetFocus(by > 0 ? reachable.front() : reachable.back());
        return;
    }
    int n = int(reachable.size());
    // Adding n keeps the remainder from going negative: with 4 buttons, index 0 and by = -1 give
    // (0 - 1 + 4) % 4 = 3, the last one.
    int i = (int(it - reachable.begin()) + by % n + n) % n;
    SetFocus(reachable[size_t(i)]);
}

void KeyNavigation::Move(Direction direction) {
    // The first move key only shows a focus, whatever its direction, beginning with the button
    // that confirm would press.
    if (!focused_) {
        Button* start = ConfirmTarget();
        std::vector<Button*> reachable = Reachable();
        if (!start && !reachable.empty()) start = reachable.front();
        SetFocus(start);
        return;
    }
    Vec2 from = CentreOf(*focused_);
    Vec2 axis = direction == Direction::Left    ? Vec2{-1, 0}
                : direction == Direction::Right ? Vec2{1, 0}
                : direction == Direction::Up    ? Vec2{0, 1}
                                                : Vec2{0, -1};
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : Reachable()) {
        if (b == focused_) continue;
        Vec2 d = CentreOf(*b) - from;
        float along = d.x * axis.x + d.y * axis.y;
        if (along <= 1) continue;
        float across = std::fabs(d.x * axis.y - d.y * axis.x);
        // Distance to the side costs double. Moving right from (0, 0), a button at (100, 0) scores
        // 100 and one at (60, 30) scores 60 + 2 * 30 = 120, so the farther but straighter one
        // wins. Buttons behind or level with the start were skipped above, and a tie keeps the one
        // drawn first.
        float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) SetFocus(best);
}

void KeyNavigation::PlaceRing() {
    if (!focused_) {
        if (ring_) ring_->SetActive(false);
        return;
    }
    if (!ring_) {
        ring_ = &scene_.CreateObject("FocusRing", &focused_->Object(), false);
        ring_->AddComponent<RectTransform>();
        auto& image = ring_->AddComponent<Image>();
        image.shape = Image::Shape::RoundedRect;
        image.color = Color::Clear();
        image.outlineColor = Color{1, 1, 1, 0.95f};
        image.outlineWidth = 9;
        image.raycastTarget = false;
    }
    ring_->SetParent(&focused_->Object(), false);
    LayoutChanges::Note();  // placed in its new parent's rectangle
    LayoutChanges::NoteShown();  // and drawn, hit and laid out in its new place
    auto* rect = ring_->GetComponent<RectTransform>();
    // Stretch clears the size delta, so the margin has to be set after it.
    rect->Stretch();
    rect->SetSizeDelta({kRingMargin, kRingMargin});
    Vec2 size = focused_->Object().GetComponent<RectTransform>()
                    ? focused_->Object().GetComponent<RectTransform>()->Size()
                    : Vec2{100, 100};
    // A 200 by 100 button gets 100 * 0.3 + 13 = 43.
    ring_->GetComponent<Image>()->cornerRadius = std::min(size.x, size.y) * 0.3f + kRingMargin * 0.5f;
    ring_->SetActive(true);
}

// The ring is a child of the focused button and goes away with it or with any object above.
// Forgetting it here lets PlaceRing make a new one.
void KeyNavigation::OnObjectDestroyed(SceneObject& object) {
    if (ring_ && (ring_ == &object || ring_->IsDescendantOf(object))) ring_ = nullptr;
}

// A button component can go while its object stays, which would leave the ring showing around it.
void KeyNavigation::OnComponentDestroyed(Component& component) {
    if (&component == focused_) {
        focused_ = nullptr;
        if (ring_) ring_->SetActive(false);
    }
}

}  // namespace engine::ui
