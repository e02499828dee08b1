#pragma once
// Typed events between objects that should not know each other: a publisher announces a plain struct,
// every subscriber to that struct's type hears it.
//
// Delivery rules:
//   - Handlers of one event type are called in the order they subscribed, synchronously, inside Publish.
//   - A handler added while an event is being delivered hears the next event, not the current one.
//   - A handler removed while an event is being delivered is not called again, not even later in that
//     same delivery.
//   - A handler may publish (also the same type); the nested delivery follows the same rules.
//   - Subscribing returns a Subscription; destroying or resetting it removes the handler. A
//     Subscription may outlive its bus (it then does nothing), so a component can keep one as a member.
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class EventBus;

// Owns one handler's place on a bus; move-only.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Removes the handler now (nothing happens when it is already gone).
    void Reset();
    bool Active() const;

private:
    friend class EventBus;
    Subscription(std::weak_ptr<void> channel, void (*remove)(void*, std::uint64_t), std::uint64_t id)
        : channel_(std::move(channel)), remove_(remove), id_(id) {}
    std::weak_ptr<void> channel_;
    void (*remove_)(void*, std::uint64_t) = nullptr;
    std::uint64_t id_ = 0;
};

class EventBus {
public:
    EventBus() = default;
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    template <class Event>
    Subscription Subscribe(std::function<void(const Event&)> handler) {
        auto channel = ChannelFor<Event>();
        const std::uint64_t id = ++channel->lastId;
        channel->handlers.push_back({id, std::make_shared<const std::function<void(const Event&)>>(std::move(handler))});
        return Subscription(std::weak_ptr<void>(channel), &Channel<Event>::Remove, id);
    }

    template <class Event>
    void Publish(const Event& event) {
        auto found = channels_.find(std::type_index(typeid(Event)));
        if (found == channels_.end()) return;
        // Keeps the channel alive even if the last subscriber goes away during delivery.
        auto channel = std::static_pointer_cast<Channel<Event>>(found->second);
        const size_t count = channel->handlers.size();
        ++channel->depth;
        for (size_t i = 0; i < count && i < channel->handlers.size(); ++i) {
            auto handler = channel->handlers[i].function;  // survives the handler's own removal
            if (handler) (*handler)(event);
        }
        if (--channel->depth == 0) channel->Compact();
    }

    template <class Event>
    size_t SubscriberCount() const {
        auto found = channels_.find(std::type_index(typeid(Event)));
        if (found == channels_.end()) return 0;
        return std::static_pointer_cast<Channel<Event>>(found->second)->LiveCount();
    }

private:
    template <class Event>
    struct Channel {
        struct Entry {
            std::uint64_t id;
            std::shared_ptr<const std::function<void(const Event&)>> function;  // empty once removed
        };
        std::vector<Entry> handlers;
        std::uint64_t lastId = 0;
        int depth = 0;

        static void Remove(void* self, std::uint64_t id) {
            auto* channel = static_cast<Channel*>(self);
            for (Entry& entry : channel->handlers)
                if (entry.id == id) entry.function.reset();
            if (channel->depth == 0) channel->Compact();
        }
        void Compact() {
            std::erase_if(handlers, [](const Entry& entry) { return !entry.function; });
        }
        size_t LiveCount() const {
            size_t live = 0;
            for (const Entry& entry : handlers) live += entry.function ? 1 : 0;
            return live;
        }
    };

    template <class Event>
    std::shared_ptr<Channel<Event>> ChannelFor() {
        std::shared_ptr<void>& slot = channels_[std::type_index(typeid(Event))];
        if (!slot) slot = std::make_shared<Channel<Event>>();
        return std::static_pointer_cast<Channel<Event>>(slot);
    }

    std::unordered_map<std::type_index, std::shared_ptr<void>> channels_;
};

}  // namespace engine
