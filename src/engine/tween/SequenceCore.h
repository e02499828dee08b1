#pragma once
// The state of a sequence: nested tweens placed on one timeline (appended one after another, joined
// to start with the previous one, or inserted at a time) and call-backs at points of it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class SequenceCore : public TweenCore {
public:
    SequenceCore();

    void Append(std::shared_ptr<TweenCore> tween);
    void Join(std::shared_ptr<TweenCore> tween);
    void Insert(float atTime, std::shared_ptr<TweenCore> tween);
    void AppendInterval(float seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(float atTime, std::function<void()> callback);

    void ForgetTarget(const SceneObject* object, const Component* component) override;

protected:
    void Render(float from, float to) override;
    void Rewind() override;

private:
    struct Entry {
        std::shared_ptr<TweenCore> tween;
        float start = 0;
    };
    struct Callback {
        float time = 0;
        std::function<void()> call;
        bool fired = false;
    };
    bool Adopt(const std::shared_ptr<TweenCore>& tween);
    void Place(float atTime, std::shared_ptr<TweenCore> tween);
    void RenderForward(float from, float to);
    void RenderBackward(float to);
    bool FireCallbacksUpTo(float time);
    float Warp(float time) const;

    std::vector<Entry> entries_;
    std::vector<Callback> callbacks_;
    float lastInsertTime_ = 0;
};

}  // namespace engine
