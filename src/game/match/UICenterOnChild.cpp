/*
 * Moves a strip of items so that one of them rests at the centre of the view.
 * ComputeChildrenPositions works out the content position that centres each item,
 * FindClosestChildPos picks the nearest one, and OnUpdate glides there while _isCentering is set.
 * A drag starts this glide when it ends; BeginLottery starts it through the Spin coroutine, which
 * throws the strip with a tween and then hands over to Result. Tween and glide write the same
 * position, so one is stopped before the other starts within a spin.
 */
#include "game/match/UICenterOnChild.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace game {

void UICenterOnChild::OnCreate() {
    if (!Claim(this, true)) return;
    _scrollView = Object().GetComponent<engine::ui::ScrollRect>();
    if (!_scrollView) {
        engine::Log::Error("ScrollRect is null");
        return;
    }
    _content = _scrollView->content;
    _scrollView->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
    _scrollView->onBeginDrag.AddListener([this](engine::ui::PointerEventData&) { BeginDrag(); });
    _scrollView->onEndDrag.AddListener([this](engine::ui::PointerEventData&) { EndDrag(); });
    ComputeChildrenPositions();
}

void UICenterOnChild::OnDestroy() {
    // The tween's callbacks hold a raw pointer to this component, so it has to stop before the
    // object goes.
    move_.Kill();
    Release(this);
}

// Stores one content position per child, in child order, from the sizes at the time of the call;
// it has to run again when items are added or resized.
void UICenterOnChild::ComputeChildrenPositions() {
    _childrenPos.clear();
    if (!_content) return;
    auto* view = Object().GetComponent<engine::ui::RectTransform>();
    const engine::Vec2 viewSize = view ? view->Size() : engine::Vec2{};
    engine::SceneObject& strip = _content->Object();
    auto* row = strip.GetComponent<engine::ui::HorizontalLayoutGroup>();
    auto* column = strip.GetComponent<engine::ui::VerticalLayoutGroup>();
    auto* grid = strip.GetComponent<engine::ui::GridLayoutGroup>();
    if (!row && !column && !grid) engine::Log::Error("LayoutGroup component is null");
    std::vector<engine::Vec2> sizes;
    for (size_t i = 0; i < strip.ChildCount(); ++i) {
        auto* rect = strip.Child(i).GetComponent<engine::ui::RectTransform>();
        // A child without a rectangle still gets an entry, which keeps the indexes equal to the
        // child indexes.
        sizes.push_back(rect ? rect->Size() : engine::Vec2{});
    }
    if (sizes.empty()) return;
    if (Dir == ScrollDir::Horizontal) {
        if (row) {
            // With a view 700 wide, items 100 wide and a spacing of 20, the first position is 350
            // - 50 = 300 and the second 300 - (20 + 50 + 50) = 180.
            float p = viewSize.x / 2 - sizes[0].x / 2;
            _childrenPos.push_back(p);
            for (size_t i = 1; i < sizes.size(); ++i) {
                p -= row->spacing + sizes[i].x / 2 + sizes[i - 1].x / 2;
                _childrenPos.push_back(p);
            }
        } else if (grid) {
            // The grid is treated as a single line: each child lies one cell plus spacing further
            // on.
            float p = viewSize.x / 2 - grid->cellSize.x / 2;
            for (size_t i = 0; i < sizes.size(); ++i, p -= grid->cellSize.x + grid->spacing.x) _childrenPos.push_back(p);
        } else {
            engine::Log::Error("Horizontal ScrollView is using VerticalLayoutGroup");
        }
    } else {
        if (column) {
            // The vertical axis has the opposite sign: a 700 high view with 100 high items and a
            // spacing of 20 gives -300, then -180.
            float p = sizes[0].y / 2 - viewSize.y / 2;
            _childrenPos.push_back(p);
            for (size_t i = 1; i < sizes.size(); ++i) {
                p += column->spacing + sizes[i].y / 2 + sizes[i - 1].y / 2;
                _childrenPos.push_back(p);
            }
        } else if (grid) {
            float p = grid->cellSize.y / 2 - viewSize.y / 2;
            for (size_t i = 0; i < sizes.size(); ++i, p += grid->cellSize.y + grid->spacing.y) _childrenPos.push_back(p);
        } else {
            engine::Log::Error("Vertical ScrollView is using HorizontalLayoutGroup");
        }
    }
}

float UICenterOnChild::ContentPosition() const {
    if (!_content) return 0;
    engine::Vec2 p = _content->AnchoredPosition();
    return Dir == ScrollDir::Horizontal ? p.x : p.y;
}

void UICenterOnChild::SetContentPosition(float position) {
    if (!_content) return;
    engine::Vec2 p = _content->AnchoredPosition();
    (Dir == ScrollDir::Horizontal ? p.x : p.y) = position;
    _content->SetAnchoredPosition(p);
}

// Besides returning the position it sets _curCenterChildIndex, on which the highlight and the
// result depend. Without children it returns 0 and leaves the index at -1.
float UICenterOnChild::FindClosestChildPos(float currentPos) {
    _curCenterChildIndex = -1;
    float best = 0, bestDistance = 0;
    for (size_t i = 0; i < _childrenPos.size(); ++i) {
        float distance = std::abs(_childrenPos[i] - currentPos);
        if (_curCenterChildIndex < 0 || distance < bestDistance) {
            _curCenterChildIndex = static_cast<int>(i);
            bestDistance = distance;
            best = _childrenPos[i];
        }
    }
    return best;
}

engine::SceneObject* UICenterOnChild::CurCenterChildItem() const {
    if (!_content || _curCenterChildIndex < 0 || static_cast<size_t>(_curCenterChildIndex) >= _content->Object().ChildCount())
        return nullptr;
    return &_content->Object().Child(static_cast<size_t>(_curCenterChildIndex));
}

void UICenterOnChild::OnUpdate() {
    if (!_isCentering) return;
    float current = ContentPosition();
    // Covers a share of the remaining way: at speed 10 and 0.02 seconds that is 0.2, so 100 units
    // shrink to 80. The cap at 1 keeps a long frame from overshooting the target.
    SetContentPosition(engine::LerpUnclamped(current, _targetPos, std::min(1.0f, MoveToCenterSpeed * engine::Time::Delta())));
    if (std::abs(ContentPosition() - _targetPos) < 1) _isCentering = false;
}

void UICenterOnChild::BeginDrag() {
    _isCentering = false;
    _curCenterChildIndex = -1;
}

void UICenterOnChild::EndDrag() {
    _targetPos = FindClosestChildPos(ContentPosition());
    _isCentering = true;
}

// Both indexes matter: index must follow the strip's child order, and which must be 0 or 1, as it
// isn't checked.
void UICenterOnChild::SetItemState(int index, int which) {
    if (index < 0 || static_cast<size_t>(index) >= gameObjects.size() || !gameObjects[static_cast<size_t>(index)]) return;
    if (auto* image = gameObjects[static_cast<size_t>(index)]->GetComponent<engine::ui::Image>()) image->color = state[which];
}

void UICenterOnChild::BeginLottery() {
    // Needs the old index to give that item its normal colour back, so it comes before the reset.
    if (_curCenterChildIndex >= 0) SetItemState(_curCenterChildIndex, 0);
    _curCenterChildIndex = -1;
    RestartCoroutine(spin_, Spin());
}

engine::Task UICenterOnChild::Spin() {
    co_await engine::WaitSeconds{kSpinDelay};
    random = engine::Random::Range(kThrowMin, kThrowMax);
    if (_scrollView) _scrollView->StopMovement();
    // The glide and an earlier tween would fight the throw over the content position.
    _isCentering = false;
    move_.Kill();
    UICenterOnChild* self = this;
    // A previous spin leaves this true; without the reset the wait below would pass at once.
    thrown_ = false;
    move_ = engine::Tweens::Float([self] { return self->ContentPosition(); }, [self](float x) { self->SetContentPosition(x); },
                                  random, kThrowTime)
                .SetEase(engine::Ease::InOutQuint)
                .OnComplete([self] { self->thrown_ = true; });
    move_.SetTarget(*this);
    co_await engine::WaitUntil{[self] { return self->thrown_; }};
    // Also fixes the winner: the highlight below and Result() use the index set here.
    _targetPos = FindClosestChildPos(ContentPosition());
    _isCentering = true;
    SetItemState(_curCenterChildIndex, 1);
    co_await Result();
}

// The wait gives OnUpdate time to finish the glide and keeps the winner in view before the strip
// returns to position 0.
engine::Task UICenterOnChild::Result() {
    co_await engine::WaitSeconds{kResultDelay};
    engine::SceneObject* item = CurCenterChildItem();
    int index = -1;
    if (item) {
        const std::string& name = item->Name();
        auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
        // The whole name has to be a number: "7" gives 7, while "7a" or an empty name gives -1, as
        // does a missing item.
        if (error != std::errc() || end != name.data() + name.size()) index = -1;
    }
    if (onResult) onResult(index);
    // Otherwise OnUpdate could pull the strip back towards the winner during the return.
    _isCentering = false;
    UICenterOnChild* self = this;
    move_ = engine::Tweens::Float([self] { return self->ContentPosition(); }, [self](float x) { self->SetContentPosition(x); },
                                  0, kReturnTime);
    move_.SetTarget(*this);
}

}  // namespace game
