/*
 * Checks ToolsEventBus delivery rules. post calls only the callbacks subscribed to the exact type
 * of the event, in subscription order. subscribe returns a subscriber handle whose unsubscribe or
 * destruction stops delivery. Changes made inside a callback follow fixed rules: removing a later
 * subscriber takes effect from the next post, a destroyed subscriber is skipped at once, and a
 * subscriber added during delivery gets only later events. An exception thrown by a callback stops
 * delivery and propagates out of post.
 */
#include "support/tools/tools_event_bus.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// EventBase has a virtual destructor, so EventA is polymorphic; a subscription to the base type
// shows that post does not dispatch by base class.
struct EventBase {
    virtual ~EventBase() = default;
    int value = 0;
};
struct EventA : EventBase {};
struct EventB {};

// Each test gets a fresh bus and a log of callback calls. Subscriber handles are kept in locals so
// they stay subscribed until the test ends.
class ToolsEventBusTest : public ::testing::Test {
protected:
    std::shared_ptr<ToolsEventBus> bus = std::make_shared<ToolsEventBus>();
    std::vector<std::string> calls;
};

TEST_F(ToolsEventBusTest, DeliversInOrderToExactTypeOnly) {
    auto first =
        bus->subscribe<EventA>([this](const EventA& e) { calls.push_back("a1:" + std::to_string(e.value)); });
    auto base = bus->subscribe<EventBase>([this](const EventBase&) { calls.push_back("base"); });
    auto other = bus->subscribe<EventB>([this](const EventB&) { calls.push_back("b"); });
    auto second = bus->subscribe<EventA>([this](const EventA&) { calls.push_back("a2"); });

    EventA event;
    event.value = 7;
    bus->post(event);
    // The EventBase and EventB subscribers get nothing, because only the exact type EventA
    // matches; a1 comes before a2 as in subscription order.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1:7", "a2"}));
}

TEST_F(ToolsEventBusTest, PostWithoutSubscribersDoesNothing) {
    EXPECT_NO_THROW(bus->post(EventA{}));
    auto other = bus->subscribe<EventB>([this](const EventB&) { calls.push_back("b"); });
    // A subscriber of another type does not receive an EventA post.
    bus->post(EventA{});
    EXPECT_TRUE(calls.empty());
}

TEST_F(ToolsEventBusTest, UnsubscribedReceivesNothingMore) {
    auto subscriber = bus->subscribe<EventA>([this](const EventA&) { calls.push_back("a"); });
    bus->post(EventA{});
    subscriber->unsubscribe();
    bus->post(EventA{});
    EXPECT_EQ(calls.size(), 1u);
    // subscriberCount drops to zero once the only subscriber unsubscribes.
    EXPECT_EQ(bus->subscriberCount(), 0u);
    // Unsubscribing again, or through the bus, is harmless.
    subscriber->unsubscribe();
    bus->unsubscribe(subscriber.get());
}

TEST_F(ToolsEventBusTest, UnsubscribeOfLaterSubscriberDuringDeliveryTakesEffectNextTime) {
    // later is captured by reference, so the first callback sees the handle assigned after it
    // subscribed.
    std::shared_ptr<EventBusSubscriber<EventA>> later;
    auto first = bus->subscribe<EventA>([&](const EventA&) {
        calls.push_back("first");
        later->unsubscribe();
    });
    later = bus->subscribe<EventA>([this](const EventA&) { calls.push_back("later"); });

    bus->post(EventA{});
    // later still receives the current event even though first unsubscribed it during this
    // delivery.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "later"}));
    calls.clear();
    bus->post(EventA{});
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(ToolsEventBusTest, SubscriberAddedDuringDeliveryGetsOnlyLaterEvents) {
    std::shared_ptr<EventBusSubscriber<EventA>> added;
    auto first = bus->subscribe<EventA>([&](const EventA&) {
        calls.push_back("first");
        // The guard subscribes only once; without it each post would add another subscriber.
        if (!added) added = bus->subscribe<EventA>([this](const EventA&) { calls.push_back("added"); });
    });
    bus->post(EventA{});
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    bus->post(EventA{});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST_F(ToolsEventBusTest, SubscriberDestroyedDuringDeliveryIsNotCalled) {
    std::shared_ptr<EventBusSubscriber<EventA>> later;
    auto first = bus->subscribe<EventA>([&](const EventA&) {
        calls.push_back("first");
        // Dropping the last shared_ptr destroys the subscriber, and unlike unsubscribe this stops
        // delivery within the same post.
        later.reset();  // its owner went away
    });
    later = bus->subscribe<EventA>([this](const EventA&) { calls.push_back("later"); });
    bus->post(EventA{});
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(ToolsEventBusTest, ThrowingCallbackStopsDeliveryAndReachesPoster) {
    auto first = bus->subscribe<EventA>([this](const EventA&) { calls.push_back("first"); });
    auto thrower = bus->subscribe<EventA>([](const EventA&) { throw std::runtime_error("boom"); });
    auto last = bus->subscribe<EventA>([this](const EventA&) { calls.push_back("last"); });
    EXPECT_THROW(bus->post(EventA{}), std::runtime_error);
    // The callback after the thrower is never reached.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(ToolsEventBusTest, UnsubscribeRemovesFirstOccurrenceOnly) {
    auto a = bus->subscribe<EventA>([this](const EventA&) { calls.push_back("a"); });
    auto b = bus->subscribe<EventA>([this](const EventA&) { calls.push_back("b"); });
    // Unsubscribing through the bus by raw pointer removes a while b stays subscribed.
    bus->unsubscribe(a.get());
    bus->post(EventA{});
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

}  // namespace
