/*
 * Checks that an event bus delivers each published value to the handlers of its type, in
 * subscription order, and that a handler lives as long as the Subscription returned for it.
 * Handlers write to local counters or lists, which show who was called and when. Harder cases
 * change subscriptions or publish again from inside a handler, and the last one ties a handler to
 * a component through the scene's own bus.
 */
#include "engine/core/EventBus.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace {

struct Ping {
    int value = 0;
};
struct Pong {
    std::string text;
};

std::string Label(const char* name, int value) {
    std::string label = name;
    label += std::to_string(value);
    return label;
}

TEST(EventBus, DeliversToSubscribersOfTheTypeInSubscriptionOrder) {
    engine::EventBus bus;
    std::vector<std::string> calls;
    // The returned handles must be kept in variables, since dropping one unsubscribes its handler.
    auto a = bus.Subscribe<Ping>([&](const Ping& p) { calls.push_back(Label("a", p.value)); });
    auto b = bus.Subscribe<Ping>([&](const Ping& p) { calls.push_back(Label("b", p.value)); });
    auto other = bus.Subscribe<Pong>([&](const Pong& p) { calls.push_back(std::string("pong ").append(p.text)); });
    bus.Publish(Ping{1});
    bus.Publish(Pong{"x"});
    bus.Publish(Ping{2});
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "pong x", "a2", "b2"}));
}

TEST(EventBus, PublishingWithoutSubscribersDoesNothing) {
    engine::EventBus bus;
    bus.Publish(Ping{1});
    EXPECT_EQ(bus.SubscriberCount<Ping>(), 0u);
}

TEST(EventBus, ResettingOrDestroyingTheSubscriptionUnsubscribes) {
    engine::EventBus bus;
    int heard = 0;
    auto kept = bus.Subscribe<Ping>([&](const Ping&) { ++heard; });
    {
        // Adds 100 so that a call after the scope ends would stand out: 101 instead of 1.
        auto scoped = bus.Subscribe<Ping>([&](const Ping&) { heard += 100; });
        EXPECT_EQ(bus.SubscriberCount<Ping>(), 2u);
    }
    bus.Publish(Ping{});
    EXPECT_EQ(heard, 1);
    kept.Reset();
    EXPECT_FALSE(kept.Active());
    bus.Publish(Ping{});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(bus.SubscriberCount<Ping>(), 0u);
}

TEST(EventBus, MovedSubscriptionKeepsTheHandlerAndTheSourceNoLongerOwnsIt) {
    engine::EventBus bus;
    int heard = 0;
    engine::Subscription target;
    {
        auto source = bus.Subscribe<Ping>([&](const Ping&) { ++heard; });
        // If `source` still owned the handler, leaving this block would remove it and the count
        // below would stay 0.
        target = std::move(source);
    }
    bus.Publish(Ping{});
    EXPECT_EQ(heard, 1);
    // Assigning an empty Subscription releases the handler held until now.
    target = engine::Subscription{};
    bus.Publish(Ping{});
    EXPECT_EQ(heard, 1);
}

TEST(EventBus, SubscriptionMayOutliveItsBus) {
    engine::Subscription survivor;
    {
        engine::EventBus bus;
        survivor = bus.Subscribe<Ping>([](const Ping&) {});
    }
    EXPECT_FALSE(survivor.Active());
    survivor.Reset();  // must not touch the freed bus
}

TEST(EventBus, ChangesDuringDeliveryFollowTheDocumentedRules) {
    engine::EventBus bus;
    std::vector<std::string> calls;
    // Declared ahead of the handlers that capture them by reference, and after the bus, so they
    // are destroyed before it.
    engine::Subscription late, second, third;
    auto first = bus.Subscribe<Ping>([&](const Ping& p) {
        calls.push_back(Label("first", p.value));
        if (p.value == 1) {
            third.Reset();  // removed later in this very delivery: not called
            late = bus.Subscribe<Ping>([&](const Ping& q) { calls.push_back(Label("late", q.value)); });
        }
    });
    second = bus.Subscribe<Ping>([&](const Ping& p) {
        calls.push_back(Label("second", p.value));
        second.Reset();  // removing itself while running is safe
    });
    third = bus.Subscribe<Ping>([&](const Ping& p) { calls.push_back(Label("third", p.value)); });
    bus.Publish(Ping{1});
    bus.Publish(Ping{2});
    // During Ping 1 the first handler drops `third` before its turn and adds `late`, which hears
    // nothing until Ping 2. `second` removes itself after one call, leaving `first` and `late` as
    // the two subscribers counted below.
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1", "first2", "late2"}));
    EXPECT_EQ(bus.SubscriberCount<Ping>(), 2u);
}

TEST(EventBus, NestedPublishOfTheSameTypeIsDeliveredInside) {
    engine::EventBus bus;
    std::vector<int> calls;
    auto a = bus.Subscribe<Ping>([&](const Ping& p) {
        calls.push_back(p.value);
        if (p.value < 3) bus.Publish(Ping{p.value + 1});
    });
    auto b = bus.Subscribe<Ping>([&](const Ping& p) { calls.push_back(-p.value); });
    bus.Publish(Ping{1});
    // The inner publish finishes before the outer one reaches `b`: `a` sees 1, 2, 3 on the way
    // down, then `b` gets 3, 2, 1 as the calls unwind.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, -3, -2, -1}));
}

// A component keeps its subscription as a member: destroying the component ends it.
class Listener : public engine::Component {
public:
    int* heard = nullptr;
    engine::Subscription subscription;
    void OnCreate() override {
        subscription = GetScene().Events().Subscribe<Ping>([this](const Ping&) { ++*heard; });
    }
};

TEST(EventBus, SceneBusDropsTheHandlerOfADestroyedComponent) {
    engine::Scene scene;
    int heard = 0;
    // Created inactive so that `heard` is set before the object is activated; the handler
    // dereferences it on the first Ping.
    engine::SceneObject& object = scene.CreateObject("Listener", nullptr, false);
    object.AddComponent<Listener>().heard = &heard;
    object.SetActive(true);
    scene.Events().Publish(Ping{});
    EXPECT_EQ(heard, 1);
    scene.Destroy(object);
    scene.FlushDestroyed();
    scene.Events().Publish(Ping{});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(scene.Events().SubscriberCount<Ping>(), 0u);
}

}  // namespace
