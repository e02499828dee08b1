#pragma once
// The event raised when an ad image is ready; listeners receive the image.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/image/Image.h"

namespace game {

class CrossPromotionEvent {
public:
    using Listener = std::function<void(std::shared_ptr<engine::Image>)>;
    using Token = std::uint64_t;

    Token Subscribe(Listener listener) {
        listeners_.emplace_back(++lastToken_, std::move(listener));
        return lastToken_;
    }
    void Unsubscribe(Token token) {
        std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
    }
    void Invoke(const std::shared_ptr<engine::Image>& image) const {
        auto copy = listeners_;  // listeners may unsubscribe while being called
        for (const auto& [token, listener] : copy)
            if (listener) listener(image);
    }
    std::size_t Count() const { return listeners_.size(); }

private:
    std::vector<std::pair<Token, Listener>> listeners_;
    Token lastToken_ = 0;
};

}  // namespace game
