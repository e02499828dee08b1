#pragma once
// A typed multicast event between the match flows. Subscribing returns a Connection that unsubscribes
// when it is destroyed, so a flow keeps its connections as members and is never called after it is
// gone. Listeners run in subscription order; a listener may subscribe or unsubscribe while it runs
// (a listener added during a call is first called on the next one).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, {})) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::exchange(other.disconnect_, {});
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto d = std::exchange(disconnect_, {})) d();
    }

private:
    std::function<void()> disconnect_;
};

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] Connection Connect(Listener listener) {
        auto id = ++state_->lastId;
        state_->listeners.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
        std::weak_ptr<State> weak = state_;
        return Connection([weak, id] {
            if (auto state = weak.lock())
                std::erase_if(state->listeners, [id](const auto& entry) { return entry.first == id; });
        });
    }

    void Invoke(Args... args) const {
        auto copy = state_->listeners;
        for (const auto& [id, listener] : copy)
            if (Connected(id)) (*listener)(args...);
    }

    size_t Count() const { return state_->listeners.size(); }

private:
    struct State {
        std::vector<std::pair<uint64_t, std::shared_ptr<Listener>>> listeners;
        uint64_t lastId = 0;
    };
    bool Connected(uint64_t id) const {
        for (const auto& entry : state_->listeners)
            if (entry.first == id) return true;
        return false;
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace game
