#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

class ToolsEventBus;

class EventBusSubscriberBase {
public:
    virtual ~EventBusSubscriberBase() = default;
    virtual std::type_index eventType() const = 0;
    // Removes this subscriber from its bus.
    void unsubscribe();

protected:
    friend class ToolsEventBus;
    std::weak_ptr<ToolsEventBus> bus_;
};

template <class T>
class EventBusSubscriber : public EventBusSubscriberBase {
public:
    explicit EventBusSubscriber(std::function<void(const T&)> callback) : callback_(std::move(callback)) {}
    std::type_index eventType() const override { return typeid(T); }
    void deliver(const T& event) const { callback_(event); }

private:
    std::function<void(const T&)> callback_;
};

// In-process publish and subscribe by the event's exact class, delivered synchronously.
class ToolsEventBus : public std::enable_shared_from_this<ToolsEventBus> {
public:
    template <class T>
    std::shared_ptr<EventBusSubscriber<T>> subscribe(std::function<void(const T&)> callback) {
        auto subscriber = std::make_shared<EventBusSubscriber<T>>(std::move(callback));
        subscriber->bus_ = weak_from_this();
        std::erase_if(subscribers_, [](const auto& weak) { return weak.expired(); });
        subscribers_.push_back(subscriber);
        return subscriber;
    }

    // Delivers to the subscribers present when the call began, in subscription order. A subscriber
    // removed during the delivery still receives this event (its owner must stay alive until it
    // unsubscribes); one destroyed meanwhile is skipped. A callback that throws stops the delivery
    // and the error reaches the poster.
    template <class T>
    void post(const T& event) {
        const auto snapshot = subscribers_;
        for (const auto& weak : snapshot) {
            auto subscriber = weak.lock();
            if (!subscriber || subscriber->eventType() != std::type_index(typeid(T))) continue;
            static_cast<const EventBusSubscriber<T>&>(*subscriber).deliver(event);
        }
    }

    void unsubscribe(const EventBusSubscriberBase* subscriber) {
        auto it = std::find_if(subscribers_.begin(), subscribers_.end(),
                               [subscriber](const auto& weak) { return weak.lock().get() == subscriber; });
        if (it != subscribers_.end()) subscribers_.erase(it);
    }

    size_t subscriberCount() const { return subscribers_.size(); }

private:
    // Held weakly: a subscriber that its owner dropped is never called again.
    std::vector<std::weak_ptr<EventBusSubscriberBase>> subscribers_;
};

inline void EventBusSubscriberBase::unsubscribe() {
    if (auto bus = bus_.lock()) bus->unsubscribe(this);
}
