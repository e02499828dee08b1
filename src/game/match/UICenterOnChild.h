#pragma once
// The lottery wheel: a strip of prize items in a scroll view. A spin throws the strip a long random
// way, snaps the nearest item to the centre, highlights it, reports its prize (the item's object name,
// "0" to "7") and slides the strip home. After a drag by hand the strip snaps to the nearest item too.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class LayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace game {

class UICenterOnChild : public engine::Component, public engine::SceneSingleton<UICenterOnChild> {
public:
    enum class ScrollDir { Horizontal = 0, Vertical = 1 };
    static constexpr float kThrowMin = -7800, kThrowMax = -6000;
    static constexpr float kSpinDelay = 1, kThrowTime = 3, kResultDelay = 2, kReturnTime = 3;

    static constinit inline UICenterOnChild*& instance = engine::SceneSingleton<UICenterOnChild>::instance_;
    static UICenterOnChild* GetInstance() { return instance; }

    ScrollDir Dir = ScrollDir::Horizontal;
    float MoveToCenterSpeed = 10;
    engine::Color state[2] = {engine::Color::White(), engine::Color::White()};  // item backgrounds: normal, winner
    std::vector<engine::SceneObject*> gameObjects;  // the items, in the strip's child order
    float random = 0;
    // Receives the winning prize index (the lottery flow's result handler).
    std::function<void(int)> onResult;

    bool Centering() const { return _isCentering; }
    int CenterIndex() const { return _curCenterChildIndex; }
    float TargetPosition() const { return _targetPos; }
    const std::vector<float>& ChildrenPositions() const { return _childrenPos; }
    engine::SceneObject* CurCenterChildItem() const;
    // The strip's position along the scroll direction.
    float ContentPosition() const;
    void SetContentPosition(float position);

    void BeginLottery();
    // The entry of the children positions closest to `currentPos` (the first wins a tie).
    float FindClosestChildPos(float currentPos);
    void ComputeChildrenPositions();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    engine::Task Spin();
    engine::Task Result();
    void SetItemState(int index, int which);
    void BeginDrag();
    void EndDrag();

    engine::ui::ScrollRect* _scrollView = nullptr;
    engine::ui::RectTransform* _content = nullptr;
    std::vector<float> _childrenPos;
    float _targetPos = 0;
    bool _isCentering = false;
    bool thrown_ = false;
    int _curCenterChildIndex = -1;
    engine::Coroutine spin_;
    engine::Tween move_;
};

}  // namespace game
