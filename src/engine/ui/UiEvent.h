#pragma once
// A list of call-backs invoked in order, like a button's onClick.
#include <functional>
#include <vector>

namespace engine::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    // Listeners added while invoking run from the next invocation on.
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (const auto& l : copy)
            if (l) l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine::ui
