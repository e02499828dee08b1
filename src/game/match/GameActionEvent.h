#pragma once
// A parameterless multicast event (the match start and match end notifications).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

using GameActions = std::function<void()>;

class GameActionEvent {
public:
    using Token = std::uint64_t;

    Token Subscribe(GameActions listener) {
        listeners_.emplace_back(++lastToken_, std::move(listener));
        return lastToken_;
    }
    void Unsubscribe(Token token) {
        std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
    }
    void Invoke() const {
        auto copy = listeners_;  // listeners may unsubscribe while being called
        for (const auto& [token, listener] : copy)
            if (listener) listener();
    }
    size_t Count() const { return listeners_.size(); }
    void Clear() { listeners_.clear(); }

private:
    std::vector<std::pair<Token, GameActions>> listeners_;
    Token lastToken_ = 0;
};

}  // namespace game
