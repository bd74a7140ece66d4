#pragma once

#include <functional>
#include <memory>

#include "app/services/service_display_scale.h"

template <class T>
class EventBusSubscriber;
struct EventDesignUpdate;

// Calls back on every EventDesignUpdate and, unless told to ignore the scale, after every display-scale
// change, for as long as it lives. A view model holds one as a member. A service that is not
// registered (a test without it) is not followed.
class DesignFollower {
public:
    enum class Scale { follow, ignore };

    explicit DesignFollower(std::function<void()> onChange, Scale scale = Scale::follow);
    ~DesignFollower();
    DesignFollower(const DesignFollower&) = delete;
    DesignFollower& operator=(const DesignFollower&) = delete;

private:
    std::function<void()> onChange_;
    std::shared_ptr<EventBusSubscriber<EventDesignUpdate>> designUpdates_;
    std::weak_ptr<ServiceDisplayScale> scale_;
    ServiceDisplayScale::ListenerHandle scaleListener_ = 0;
};
