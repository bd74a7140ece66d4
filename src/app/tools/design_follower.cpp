/*
 * Subscribes to design updates and, when following the scale, registers a scale listener, each
 * only when its service is registered; the destructor undoes both.
 */
#include "app/tools/design_follower.h"

#include "app/models/events.h"
#include "support/app/di.h"
#include "support/tools/tools_event_bus.h"

DesignFollower::DesignFollower(std::function<void()> onChange, Scale scale) : onChange_(std::move(onChange)) {
    if (di.isRegistered<ToolsEventBus>()) {
        designUpdates_ = di.get<ToolsEventBus>()->subscribe<EventDesignUpdate>(
            [this](const EventDesignUpdate&) { onChange_(); });
    }
    if (scale == Scale::follow && di.isRegistered<ServiceDisplayScale>()) {
        const auto service = di.get<ServiceDisplayScale>();
        scale_ = service;
        scaleListener_ = service->addListener([this] { onChange_(); });
    }
}

DesignFollower::~DesignFollower() {
    if (designUpdates_) designUpdates_->unsubscribe();
    // The weak pointer skips removal when the scale service is already gone.
    if (const auto service = scale_.lock()) service->removeListener(scaleListener_);
}
