/*
 * Re-reads a designed view model and emits changed() on every design update event and every
 * display-scale change. Each source is joined only when it is registered in di, so a model can be
 * built without either.
 */
#include "views/widgets/designed/designed_view_model.h"

#include "app/models/events.h"
#include "support/app/di.h"
#include "support/tools/tools_event_bus.h"

DesignedViewModel::DesignedViewModel(QObject* parent) : QObject(parent) {
    if (di.isRegistered<ToolsEventBus>()) {
        designUpdates_ = di.get<ToolsEventBus>()->subscribe<EventDesignUpdate>(
            [this](const EventDesignUpdate&) { refresh(); });
    }
    if (di.isRegistered<ServiceDisplayScale>()) {
        const auto scale = di.get<ServiceDisplayScale>();
        // Held weakly, so the destructor removes its listener only when the scale service still
        // exists.
        scale_ = scale;
        scaleListener_ = scale->addListener([this] { refresh(); });
    }
}

DesignedViewModel::~DesignedViewModel() {
    if (designUpdates_) designUpdates_->unsubscribe();
    if (const auto scale = scale_.lock()) scale->removeListener(scaleListener_);
}

void DesignedViewModel::refresh() {
    read();
    emit changed();
}
