/*
 * Hands a handler's place from one Subscription to another, and gives it up at most once.
 */
#include "engine/core/EventBus.h"

namespace engine {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        channel_ = std::move(other.channel_);
        remove_ = other.remove_;
        id_ = other.id_;
        other.remove_ = nullptr;
        other.id_ = 0;
    }
    return *this;
}

void Subscription::Reset() {
    // The locked pointer keeps the channel alive until remove_ returns.
    if (auto channel = channel_.lock()) remove_(channel.get(), id_);
    channel_.reset();
    remove_ = nullptr;
    id_ = 0;
}

bool Subscription::Active() const { return !channel_.expired() && remove_ != nullptr; }

}  // namespace engine
