/*
 * Runs the subclass's `designChanged` on each design update posted to the event bus and on each
 * display-scale change, and detaches from both when destroyed.
 */
#include "views/promo/design_bound_model.h"

#include "app/models/events.h"
#include "app/services/service_display_scale.h"
#include "support/app/di.h"
#include "support/tools/tools_event_bus.h"

DesignBoundModel::DesignBoundModel(QObject* parent) : QObject(parent) {
    designUpdates_ = di.get<ToolsEventBus>()->subscribe<EventDesignUpdate>(
        [this](const EventDesignUpdate&) { designChanged(); });
    const auto scale = di.get<ServiceDisplayScale>();
    scale_ = scale;
    scaleListener_ = scale->addListener([this] { designChanged(); });
}

DesignBoundModel::~DesignBoundModel() {
    if (designUpdates_) designUpdates_->unsubscribe();
    // The scale service is held weakly, so the listener is removed only while that service still
    // exists.
    if (const auto scale = scale_.lock()) scale->removeListener(scaleListener_);
}
